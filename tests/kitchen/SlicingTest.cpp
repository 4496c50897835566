// The slicing knife and the produce on the board: strokes paced by touch time, the cut parts
// handed to physics, the end of a produce and of its action, the group split with its pieces
// released in order, the sub-produce hand-over, and the touch-driven self-decoration.
#include "KitchenTestSupport.h"

#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/GamePause.h"
#include "kitchen/InputHandler.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"
#include "kitchen/Slicer.h"

#include <cmath>

namespace kitchentest {
namespace {

// The tests play scripted touches against the knife, the produce and the group in a stepped world,
// then read back the counters, poses and tweens that result. The fixture starts a level and rests
// the knife at its upper position; a test builds its produce, hands it to StartSlicing, and
// alternates Hold or Release with steps. Touched time drives a stroke or split onward, and the
// level's action serial shows when the whole job counts as done. Hold and Release only queue an
// event, so neither has any effect until the next step. SplitTest reuses the same fixture for
// groups.
constexpr const char* PROMPT = "TOUCH SCREEN TO INTERACT";

class SlicingTest : public KitchenTest {
protected:
    // The game is made before the level, and the knife is put at its rest pose before the first
    // step. The heights 1.0 and 0.2 and the angle of 30 degrees are the figures that the stroke
    // tests compare against.
    SlicingTest() {
        engine::RegisterPhysicsTypes();
        MakeGame(1);
        level = MakeLevel(8);
        world.CreateGameObject("Input")->AddComponent<InputHandler>();
        knife = AddAuthored<Slicer>(world.CreateGameObject("Knife"), [](Slicer& s) {
            s.preSlicePos = {0.0f, 1.0f, 0.0f};
            s.postSlicePos = {0.0f, 0.2f, 0.0f};
            s.cuttingAngle = 30.0f;
        });
        knife->transform()->SetLocalPosition(knife->preSlicePos);
        Step(); // the level starts: entry 0 is running
    }

    void Hold() { Pointer(engine::InputEventType::PointerDown); }
    void Release() { Pointer(engine::InputEventType::PointerUp); }
    // The event is stamped half a frame ahead on the real-time clock, so it falls inside the next
    // step rather than on a frame boundary, where rounding could decide which frame gets it.
    void Pointer(engine::InputEventType type) {
        script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5, type,
                                               {100, 100}));
    }

    // A produce of `partCount` parts lined up along +x, sliding along +x toward the knife.
    Sliceable* MakeProduce(int partCount, int slicesToUse, float throughTime = 0.5f,
                           float interval = 0.25f) {
        // The parts lie at x = 0, -0.1, -0.2 and so on, and sliceThickness is the same 0.1. One
        // slide along +x therefore brings part 1 from -0.1 to 0, where part 0 was. Changing one of
        // the two figures alone would break that match.
        engine::GameObject* root = world.CreateGameObject("Produce");
        std::vector<engine::Ref<engine::GameObject>> parts;
        for (int i = 0; i < partCount; ++i) {
            engine::GameObject* part = engine::GameObject::Create("Part " + std::to_string(i), root->transform());
            part->transform()->SetLocalPosition({-0.1f * float(i), 0.0f, 0.0f});
            parts.emplace_back(part);
        }
        return AddAuthored<Sliceable>(root, [&](Sliceable& s) {
            s.parts = parts;
            s.slicesToUseForCutting = slicesToUse;
            s.sliceThroughTime = throughTime;
            s.shiftingInterval = interval;
            s.sliceThickness = 0.1f;
        });
    }

    // Tests compare this with a value taken earlier instead of a fixed number, so they do not
    // depend on how many actions ran before.
    int serial() const { return level.actions->currentActionSerial; }
    // Both the flag and the wording must match, so some other tutorial text on screen does not
    // count as the prompt.
    bool promptUp() const { return level.driver->tutorialShowing && level.tutorial->text == PROMPT; }

    Level level;
    Slicer* knife = nullptr;
};

TEST_F(SlicingTest, AStrokeTakesItsTouchTimeInOneHoldOrInSeveral) {
    Sliceable* produce = MakeProduce(4, 4, 0.5f);
    knife->StartSlicing(produce);
    Step();
    EXPECT_TRUE(promptUp()) << "no touch: the prompt is asked for and nothing advances";
    EXPECT_EQ(knife->transform()->localPosition(), engine::Vector3(0.0f, 1.0f, 0.0f));

    Hold();
    StepSeconds(0.25);
    EXPECT_FALSE(level.driver->tutorialShowing) << "a touch takes the prompt down";
    Release();
    StepSeconds(1.0); // a long pause counts for nothing
    EXPECT_EQ(produce->slicedPart, 0);
    Hold();
    StepSeconds(0.2);
    EXPECT_EQ(produce->slicedPart, 0) << "0.45 s of the 0.5 s stroke held so far";
    // The total is now 0.25 + 0.2 + 0.1 = 0.55 s, three frames past the 0.5 s needed, so rounding
    // of a single frame cannot change the result.
    StepSeconds(0.1);
    EXPECT_EQ(produce->slicedPart, 1) << "the cut comes once 0.5 s have been held in all";
}

// The gear held down, or the settings panel's pause, must not cut: the button takes the press
// and the board waits, prompt and all, until play goes on.
TEST_F(SlicingTest, PressesTheInterfaceTakesAndPausesDoNotSlice) {
    Sliceable* produce = MakeProduce(4, 4, 0.5f);
    knife->StartSlicing(produce);
    engine::GameObject* overlay = world.CreateGameObject("Overlay");
    overlay->AddComponent<engine::RectTransform>();
    overlay->AddComponent<engine::Canvas>()->sortingOrder = 10;
    engine::GameObject* gear = world.CreateGameObject("Gear", overlay->transform());
    auto* rect = gear->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 stretch the button over its whole parent, so the press at (100, 100)
    // lands on it whatever size the overlay has.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    gear->AddComponent<engine::Image>();
    gear->AddComponent<engine::Button>();
    Step();

    Hold();
    StepSeconds(1.0);
    EXPECT_EQ(produce->slicedPart, 0) << "the press on the button is the button's";
    Release();
    Step();
    // The first press has been released and stepped by now, so the next Hold is a new press, and
    // with the button inactive it reaches the board.
    gear->SetActive(false);

    Hold();
    StepSeconds(0.25);
    GamePause::Pause();
    const bool promptBefore = level.driver->tutorialShowing;
    // Had paused time counted, 0.25 + 1.0 s would be far beyond the 0.5 s stroke and the part
    // would be cut here.
    StepSeconds(1.0);
    EXPECT_EQ(produce->slicedPart, 0) << "0.25 s held before the pause; nothing while paused";
    EXPECT_EQ(level.driver->tutorialShowing, promptBefore) << "the prompt waits too";
    GamePause::Resume();
    // Held time is 0.25 s before the pause and 0.35 s after it, 0.6 s in all, which is enough only
    // if the part held before the pause was kept.
    StepSeconds(0.35);
    EXPECT_EQ(produce->slicedPart, 1) << "held on after the pause, the stroke completes";
}

TEST_F(SlicingTest, TheKnifeClosesInOnItsStrokeEndAndReturnsToRest) {
    Sliceable* produce = MakeProduce(3, 3, 0.5f, 0.25f);
    knife->StartSlicing(produce);
    Hold();
    StepSeconds(0.5);
    EXPECT_NEAR(knife->transform()->localPosition().y, 0.2f, 1e-4f) << "at postSlicePos when p = 1";
    // The angle to the identity rotation gives the size of the pitch but not its axis or
    // direction, so this check does not fix which way the blade leans.
    const float pitched = engine::Angle(knife->transform()->localRotation(), engine::quat::identity);
    EXPECT_NEAR(pitched, 30.0f, 0.5f) << "the stroke pitches by cuttingAngle (linear curve)";
    Release(); // so that no second stroke begins
    // The way back takes the 0.25 s passed as interval, which leaves 0.05 s to spare.
    StepSeconds(0.3);
    EXPECT_EQ(produce->slicedPart, 1);
    EXPECT_NEAR(knife->transform()->localPosition().y, 1.0f, 1e-4f) << "back at rest after shiftingInterval";
    EXPECT_NEAR(engine::Angle(knife->transform()->localRotation(), engine::quat::identity), 0.0f, 0.01f);
}

TEST_F(SlicingTest, FourPiecesTakeExactlyThreeStrokesAndTheActionEndsAfterThreeTenths) {
    Sliceable* produce = MakeProduce(5, 4, 0.2f, 0.1f);
    knife->StartSlicing(produce);
    Hold();
    const int before = serial();
    // Three strokes of 0.2 s with 0.1 s between them need about 0.9 s, or 54 frames. The cap of
    // 600 only keeps a produce that never finishes from hanging the run, and the assertion after
    // the loop reports that case.
    int frames = 0;
    while (!produce->sliced() && frames++ < 600) Step();
    ASSERT_TRUE(produce->sliced());
    EXPECT_EQ(produce->slicedPart, 3) << "sliced after slicesToUseForCutting - 1 cuts";
    // The two waits stand on either side of the 0.3 s delay: 0.25 s is still before it, 0.35 s is
    // after it.
    StepSeconds(0.25);
    EXPECT_EQ(serial(), before) << "not before 0.3 s";
    StepSeconds(0.1);
    EXPECT_EQ(serial(), before + 1) << "the action completes once";
    // The pointer is still down, so two more seconds would be time for several further strokes if
    // the routine were still running. The serial is read again to show that the completion does
    // not repeat.
    StepSeconds(2.0);
    EXPECT_EQ(produce->slicedPart, 3) << "no fourth stroke";
    EXPECT_EQ(serial(), before + 1);
    EXPECT_FALSE(knife->slicingRoutine) << "the routine stopped itself";
}

TEST_F(SlicingTest, ACutPushesItsPartOnHoldsTheNextAndThrowsTheEndPieceBack) {
    Sliceable* produce = MakeProduce(3, 3, 0.2f, 0.1f);
    // The start is kept because the slide is measured as a distance from it at the end of the
    // test.
    const engine::Vector3 start = produce->transform()->position();
    knife->StartSlicing(produce);
    Hold();
    while (produce->slicedPart < 1) Step();
    // MakeProduce adds no bodies or colliders to the parts, so the ones found here were put on by
    // the slicing. Part 1 already has its body after the first cut, although its own cut is still
    // to come.
    auto* cut = produce->parts[0]->GetComponent<engine::Rigidbody>();
    auto* held = produce->parts[1]->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(cut && held);
    EXPECT_FALSE(cut->isKinematic());
    EXPECT_TRUE(held->isKinematic()) << "the next part waits, held, for its own cut";
    EXPECT_TRUE(produce->parts[0]->GetComponent<engine::MeshCollider>()->convex());
    // Freezing z leaves the cut part free to move along the slide and to fall, but not to drift
    // sideways off the line.
    EXPECT_TRUE(HasAny(cut->constraints(), engine::RigidbodyConstraints::FreezePositionZ));

    while (produce->slicedPart < 2) Step();
    // With three slices to use, the second cut is the last, so it deals with part 1 and with the
    // remainder, part 2, together.
    auto* end = produce->parts[2]->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->isKinematic());
    EXPECT_LT(end->velocity().x, 0.0f) << "the end piece goes the other way";
    EXPECT_TRUE(produce->sliced());
    // The last slide takes 0.1 s, so it has ended by now. Two cuts of 0.1 thickness give the 0.2
    // expected below.
    StepSeconds(0.2);
    EXPECT_NEAR(produce->transform()->position().x - start.x, 0.2f, 1e-4f)
        << "the produce slid one thickness per cut, the last one included";
}

TEST_F(SlicingTest, AMissingProduceEndsTheRoutineWithoutCompleting) {
    const int before = serial();
    // The casts give the null a type, which selects the overload under test. The pointer is then
    // held for a second so that a lack of touch cannot be the reason why nothing completes.
    knife->StartSlicing(static_cast<Sliceable*>(nullptr));
    knife->StartSlicing(static_cast<SliceableGroup*>(nullptr), "");
    Hold();
    StepSeconds(1.0);
    EXPECT_EQ(serial(), before);
}

class SplitTest : public SlicingTest {
protected:
    // One piece is made per moment, and an empty list gives a group without pieces. A moment is a
    // fraction of the total: 0.6 of 0.5 s is 0.3 s of touch. The direction has length 2 on
    // purpose: a displacement of 0.5 would carry a piece 1.0 if the direction were used as it
    // stands, and 0.5 once it is normalised.
    SliceableGroup* MakeGroup(std::vector<float> moments, float total = 0.5f) {
        engine::GameObject* root = world.CreateGameObject("Group");
        std::vector<PieceProperties> pieces;
        for (std::size_t i = 0; i < moments.size(); ++i) {
            engine::GameObject* piece = engine::GameObject::Create("Piece " + std::to_string(i), root->transform());
            PieceProperties p;
            p.piece = piece;
            p.normalizedSplittingTime = moments[i];
            p.moveDirectionLocal = {0.0f, 0.0f, 2.0f};
            p.displacementLocal = 0.5f;
            p.displacementTime = 0.1f;
            pieces.push_back(p);
        }
        return AddAuthored<SliceableGroup>(root, [&](SliceableGroup& g) {
            g.pieceProperties = pieces;
            g.totalSplittingTime = total;
        });
    }
    // A piece's tween lasts 0.1 s, about six frames, so this is true only shortly after the
    // release; later a piece that has moved and one that never did both give false.
    bool moving(SliceableGroup* g, std::size_t i) const {
        return engine::Tween::IsTweening(g->pieceProperties[i].piece.get());
    }
};

TEST_F(SplitTest, PiecesWithOneMomentMoveInSuccessiveTouchedFrames) {
    SliceableGroup* group = MakeGroup({0.0f, 0.0f, 0.6f});
    knife->StartSlicing(group, "");
    Step();
    EXPECT_FALSE(moving(group, 0)) << "no touch, no progress";
    Hold();
    Step();
    EXPECT_TRUE(moving(group, 0));
    EXPECT_FALSE(moving(group, 1)) << "one piece per frame";
    Release();
    StepSeconds(0.5);
    EXPECT_FALSE(moving(group, 1)) << "an untouched frame releases nothing";
    Hold();
    // The second piece goes in one of these two frames, and its tween is still running when it is
    // checked.
    Step(2);
    EXPECT_TRUE(moving(group, 1));
    // Touch goes on past the 0.3 s at which the third piece is due, with time left for its 0.1 s
    // move to end.
    StepSeconds(0.5);
    EXPECT_NEAR(group->pieceProperties[2].piece->transform()->localPosition().z, 0.5f, 1e-4f)
        << "the direction is normalised before the move";
}

TEST_F(SplitTest, TheSplitCompletesInTheFrameAfterFullProgressWithoutATouch) {
    SliceableGroup* group = MakeGroup({});
    knife->StartSlicing(group, "");
    // The serial is read after StartSlicing, so the difference seen later comes from the split
    // itself and not from starting it.
    const int before = serial();
    Hold();
    StepSeconds(0.5); // 30 touched frames: progress reaches 1 in the last
    Release();
    EXPECT_EQ(serial(), before);
    Step();
    EXPECT_EQ(serial(), before + 1) << "an empty piece list still runs to 1 and completes";
    EXPECT_FALSE(knife->slicingRoutine);
}

TEST_F(SplitTest, SubProduceIsLaidUprightBroughtInAndTakenAway) {
    SliceableGroup* group = MakeGroup({});
    Sliceable* half = MakeProduce(3, 3);
    half->transform()->SetParent(group->transform());
    // A turn of 90 degrees about x carries the local -z axis onto world up, which is why the up
    // direction below is -z and not y.
    half->transform()->SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    half->upDirectionLocal = {0.0f, 0.0f, -1.0f};
    half->cuttingStartPos = {1.0f, 0.5f, 0.0f};
    half->slidingDirectionLocal = {4.0f, 0.0f, 0.0f};
    group->sliceables = {engine::Ref<Sliceable>(half)};

    int arrived = 0;
    group->BrindInForSlice(0, [&] { ++arrived; });
    // No frame has passed yet, so leaving the group and standing upright must both happen inside
    // the call; only the travel takes time.
    EXPECT_EQ(half->transform()->parent(), nullptr);
    EXPECT_NEAR(engine::Angle(half->transform()->TransformDirection(half->upDirectionLocal), engine::vec3::up), 0.0f, 1e-3f);
    StepSeconds(1.05);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(engine::Distance(half->transform()->position(), {1.0f, 0.5f, 0.0f}), 0.0f, 1e-4f);

    // This reference is taken while the half still exists. It turns false once the object is
    // destroyed, whereas the raw pointer would dangle and must not be used after TakeAway has
    // finished.
    engine::Ref<engine::GameObject> object(half->gameObject());
    int gone = 0;
    group->TakeAway(0, [&] { ++gone; });
    StepSeconds(1.05);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(object) << "destroyed once away";
}

TEST_F(SlicingTest, SelfDecorationTravelsByTouchTimeAndCompletesAfterThreeTenths) {
    Sliceable* roll = MakeProduce(1, 2);
    roll->decorationDuration = 1.0f;
    roll->decorationEndPos = {0.0f, 2.0f, 0.0f};
    const int before = serial();
    roll->DecorateSliceable();
    Hold();
    StepSeconds(0.5);
    // The way is 2 units in 1 s, or about 0.033 a frame, so the tolerance of 0.05 allows for one
    // frame more or less.
    EXPECT_NEAR(roll->transform()->position().y, 1.0f, 0.05f) << "half the touch time, half the way";
    Release();
    StepSeconds(1.0);
    EXPECT_NEAR(roll->transform()->position().y, 1.0f, 0.05f);
    Hold();
    // Touch time reaches 0.5 + 0.55 = 1.05 s, so the roll has arrived, but only about 0.05 s of
    // the 0.3 s delay has gone and the action must still be open.
    StepSeconds(0.55);
    EXPECT_NEAR(roll->transform()->position().y, 2.0f, 1e-4f);
    EXPECT_EQ(serial(), before);
    StepSeconds(0.35);
    EXPECT_EQ(serial(), before + 1);
}

} // namespace
} // namespace kitchentest
