// Ending tweens and delayed calls: kill by target (with and without completing), kill all,
// is-tweening, destroyed targets, the later-made-wins rule, handles, callbacks that make, kill
// or throw, and repeating delayed calls.
#include "TweenTestSupport.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <stdexcept>
#include <string>

using namespace tweentest;
using ::testing::ElementsAre;

namespace {

// Base fixture of the cases that count completions or read the log. Completions made through
// MoveToEight add to one counter, so a case with two such tweens sees their sum.
class TweenControlTest : public TweenTest {
protected:
    // The throwing-callback case logs errors on purpose, so the console is silenced for the whole
    // case and switched back on in the destructor, even when an assertion fails. LogCapture still
    // receives the lines.
    TweenControlTest() { Log::SetConsoleEnabled(false); }
    ~TweenControlTest() override { Log::SetConsoleEnabled(true); }

    // A one-second tween from x = 0 to 8, counting its completions.
    TweenHandle MoveToEight(Transform* t) {
        // One second is eight frames of 0.125 s, so x grows by exactly 1 a frame and equals the
        // number of frames run. The expected positions below rest on that.
        return Tween::Move(t, {8.0f, 0.0f, 0.0f}, 1.0f).OnComplete([this] { ++completions; });
    }

    int completions = 0;
    LogCapture log;
};

// -- Kill by target ----------------------------------------------------------------------------

TEST_F(TweenControlTest, KillingLeavesTheValueWhereItIsAndSkipsTheCompletion) {
    MoveToEight(transform);
    Frames(2);
    // Two frames have put x at 2. Without the kill, the four frames that follow would carry it on
    // to 6.
    Tween::Kill(transform);
    EXPECT_FALSE(Tween::IsTweening(transform));
    Frames(4);
    EXPECT_EQ(transform->position().x, 2.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControlTest, KillingWithCompletionJumpsToTheEndAndCompletesOnce) {
    MoveToEight(transform);
    Frames(2);
    Tween::Kill(transform, true);
    EXPECT_EQ(transform->position().x, 8.0f);
    EXPECT_EQ(completions, 1);
    // Eight more frames run past the tween's natural end at one second, where a second completion
    // would show.
    Frames(8);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, CompletingATweenStillInItsDelayStartsAndEndsIt) {
    // After one frame only 0.125 s of the one-second delay has passed, so the tween has not begun
    // to play. Completing it must still reach x = 8 and call the completion.
    MoveToEight(transform).SetDelay(1.0f);
    Frames(1);
    Tween::Kill(transform, true);
    EXPECT_EQ(transform->position().x, 8.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, CompletingAnEvenYoyoEndsBackAtTheStart) {
    transform->SetLocalScale(Vector3(2.0f));
    // A pulse is two plays, out to the peak and back. Completing it after one frame must therefore
    // land on the starting scale of 2 and not on the peak of 3.
    Tween::Pulse(transform, 3.0f, 0.5f);
    Frames(1);
    Tween::Kill(transform, true);
    EXPECT_EQ(transform->localScale(), Vector3(2.0f));
}

TEST_F(TweenControlTest, CompletingCallsAOneShotDelayedCallAndStopsARepeatingOne) {
    int once = 0, repeating = 0;
    Tween::DelayedCall(object, 1.0f, [&] { ++once; });
    Tween::RepeatingCall(object, 0.25f, 0.25f, [&] { ++repeating; });
    // Two frames are 0.25 s: the repeating call has fired once and the one-shot, due at 1 s, not
    // yet.
    Frames(2);
    // Completing makes up the call that the one-shot still owed, but adds none to the repeating
    // one, whose count stays at 1. The eight frames after it show that neither is left running.
    Tween::Kill(object, true);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 1);
    Frames(8);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 1);
}

// What Kill(target) reaches: a game object covers its components' tweens too, a component
// only its own.
struct KillCase {
    const char* name;
    // Index into the targets array of the test body; the two must keep the same order.
    int target; // 0: the element's game object, 1: its transform, 2: its probe component
    // What should still be active after the kill, one flag for each binding: the transform's
    // tween, the delayed call bound to the game object, and the probe's tween.
    bool transformTweenLeft, objectCallLeft, probeTweenLeft;
};

const std::vector<KillCase> KILL_CASES = {
    {"GameObjectCoversItsComponents", 0, false, false, false},
    {"TransformOnlyItsOwn", 1, false, true, true},
    {"ComponentOnlyItsOwn", 2, true, true, false},
};

class TweenKillTargetTest : public TweenControlTest,
                            public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTargetTest, EndsWhatIsBoundToTheTarget) {
    const KillCase& c = GetParam();
    Probe* probe = object->AddComponent<Probe>();
    Transform* other = GameObject::Create("other")->transform();
    // One tween or call is bound to each kind of target, plus one to a second object, which must
    // survive in every case.
    TweenHandle transformTween = MoveToEight(transform);
    TweenHandle objectCall = Tween::DelayedCall(object, 5.0f, [] {});
    TweenHandle probeTween = Tween::Value(probe, 0.0f, 1.0f, 1.0f, [](float) {});
    TweenHandle otherTween = MoveToEight(other);
    const Object* targets[] = {object, transform, probe};

    // No frame runs between the kill and the checks, so the handles must report the end at once
    // and not only after the next step.
    Tween::Kill(targets[c.target]);
    EXPECT_EQ(transformTween.IsActive(), c.transformTweenLeft);
    EXPECT_EQ(objectCall.IsActive(), c.objectCallLeft);
    EXPECT_EQ(probeTween.IsActive(), c.probeTweenLeft);
    EXPECT_TRUE(otherTween.IsActive());
}

// Uses each row's name as the test's suffix. Google Test needs these names unique and made of
// letters, digits and underscores, which also holds for rows added later.
INSTANTIATE_TEST_SUITE_P(Targets, TweenKillTargetTest, ::testing::ValuesIn(KILL_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// -- Kill all ----------------------------------------------------------------------------------

TEST_F(TweenControlTest, KillAllEndsBoundAndUnboundAlike) {
    int calls = 0;
    MoveToEight(transform);
    // A null target leaves the tween bound to nothing, so KillAll has to find it without going
    // through any object.
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {});
    Tween::DelayedCall(nullptr, 0.25f, [&] { ++calls; });
    Tween::KillAll();
    // Four frames are 0.5 s, past the 0.25 s at which the delayed call would have fired. The tween
    // was killed before its first step, so x is still 0.
    Frames(4);
    EXPECT_EQ(Tween::Manager().activeCount(), 0);
    EXPECT_EQ(transform->position().x, 0.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControlTest, KillAllWithCompletionCompletesInTheOrderTheyWereMade) {
    std::vector<std::string> order;
    Transform* second = GameObject::Create("second")->transform();
    Tween::Move(second, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] {
        order.push_back("first made");
    });
    // This frame lets the first tween take a step while the second is yet to be made, so KillAll
    // meets one tween that is running and one that has never been stepped. The order of making
    // must hold across both.
    Frames(1);
    Tween::Move(transform, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] {
        order.push_back("second made");
    });
    Tween::KillAll(true);
    EXPECT_THAT(order, ElementsAre("first made", "second made"));
    EXPECT_EQ(second->position().x, 1.0f);
    EXPECT_EQ(transform->position().x, 1.0f);
}

// -- Is tweening -------------------------------------------------------------------------------

TEST_F(TweenControlTest, IsTweeningFromMakingToTheEndOfTheLastPlay) {
    EXPECT_FALSE(Tween::IsTweening(transform));
    Tween::DelayedCall(transform, 5.0f, [] {});
    EXPECT_FALSE(Tween::IsTweening(transform)) << "a delayed call is not a tween";
    // Delay and play together last 0.375 s, which is three frames: still tweening after the
    // second, ended on the third. The delay counts as tweening.
    Tween::Scale(transform, Vector3(2.0f), 0.25f).SetDelay(0.125f);
    EXPECT_TRUE(Tween::IsTweening(transform));
    EXPECT_TRUE(Tween::IsTweening(object)) << "its game object is being tweened too";
    Frames(2);
    EXPECT_TRUE(Tween::IsTweening(transform));
    Frames(1);
    EXPECT_FALSE(Tween::IsTweening(transform));
    EXPECT_FALSE(Tween::IsTweening(nullptr));
}

// -- Destroyed targets -------------------------------------------------------------------------

TEST_F(TweenControlTest, ATweenWhoseTargetIsDestroyedStopsSilently) {
    Probe* probe = object->AddComponent<Probe>();
    int updates = 0;
    // The value callback and OnUpdate raise the same counter, so each step adds 2.
    Tween::Value(probe, 0.0f, 1.0f, 0.5f, [&](float) {
        ++updates;
    }).OnUpdate([&] {
          ++updates;
      }).OnComplete([&] { ++completions; });
    Frames(1);
    EXPECT_EQ(updates, 2);
    DestroyImmediate(probe);
    // True of the game object as well, and before any frame has run: a tween whose target is gone
    // no longer counts.
    EXPECT_FALSE(Tween::IsTweening(object));
    // Eight frames go well past the 0.5 s duration, so a late update or completion would be
    // counted. The log must stay empty too, as losing the target is not an error.
    Frames(8);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Manager().activeCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TweenControlTest, ADeferredDestroyStopsTheTweenAfterThatFrame) {
    TweenHandle h = MoveToEight(transform);
    Frames(1);
    Destroy(object);
    // Destroy only marks the object, so the tween stays active until the next frame has carried
    // the destruction out.
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControlTest, ATargetAlreadyDestroyedGetsNoTween) {
    DestroyImmediate(object); // retired; its memory lasts until the end of the next frame
    // The handle comes back inactive and no record is taken, so callers may chain on it or drop it
    // without checking the target first.
    TweenHandle h = Tween::Move(transform, {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::Manager().activeCount(), 0);
}

// -- Two tweens on one property ----------------------------------------------------------------

// The cutting board's two position tweens of one second: a local one by -5 and a world one by
// -10, under a parent at x = 100. Each frame both write; the later one's value is what stays.
struct OrderCase {
    const char* name;
    bool worldMadeLast;
    // World x once both tweens have ended: 90 from the world tween, or the parent's 100 plus the
    // local -5, which is 95.
    float endWorldX;
};

const std::vector<OrderCase> ORDER_CASES = {
    {"WorldTweenMadeLastWins", true, 90.0f},
    {"LocalTweenMadeLastWins", false, 95.0f},
};

class TweenOrderTest : public TweenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TweenOrderTest, TheTweenMadeLastWritesLast) {
    const OrderCase& c = GetParam();
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({100.0f, 0.0f, 0.0f});
    // Passing false keeps the local values, so the child starts at local 0, which is world 100.
    transform->SetParent(parent, false);
    auto localTween = [&] { Tween::MoveLocal(transform, {-5.0f, 0.0f, 0.0f}, 1.0f); };
    auto worldTween = [&] { Tween::Move(transform, {90.0f, 0.0f, 0.0f}, 1.0f); };
    if (c.worldMadeLast) {
        localTween();
        worldTween();
    } else {
        worldTween();
        localTween();
    }
    // Both tweens last eight frames and end in the same one, so even their final writes must keep
    // the order in which they were made.
    Frames(8);
    EXPECT_FLOAT_EQ(transform->position().x, c.endWorldX);
    EXPECT_EQ(Tween::Manager().activeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Order, TweenOrderTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// -- Handles -----------------------------------------------------------------------------------

TEST_F(TweenControlTest, AnEndedHandleDoesNotReachTheTweenThatReusesItsRecord) {
    // A zero duration ends on the first step, so after one frame the record is free for the next
    // tween to take.
    TweenHandle old = Tween::Scale(transform, Vector3(2.0f), 0.0f);
    Frames(1);
    TweenHandle fresh = MoveToEight(transform);
    old.Kill();
    // Calls through an ended handle must do nothing. Had they reached the new tween, the kill, the
    // endless loop or the three-second delay would each keep its completion from arriving within
    // eight frames.
    old.SetLoops(-1).SetDelay(3.0f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(8);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenControlTest, AHandleKillsOnlyItsOwnTween) {
    TweenHandle first = MoveToEight(transform);
    TweenHandle second = Tween::Scale(transform, Vector3(2.0f), 1.0f);
    // Both tweens have the same target, so this shows that a handle ends one tween where
    // Tween::Kill(transform) would end the two.
    first.Kill(true);
    EXPECT_EQ(transform->position().x, 8.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
}

// -- Callbacks ---------------------------------------------------------------------------------

TEST_F(TweenControlTest, ATweenMayKillItselfFromItsUpdate) {
    int updates = 0;
    // Declared before it is assigned so that the callback can capture it by reference. The
    // callback first runs inside Frames, by which time the handle is filled in.
    TweenHandle h;
    h = MoveToEight(transform).OnUpdate([&] {
        ++updates;
        h.Kill();
    });
    Frames(4);
    EXPECT_EQ(updates, 1);
    // The step writes its value before OnUpdate runs, so the first frame's x = 1 stays although
    // the tween was killed in that same step.
    EXPECT_EQ(transform->position().x, 1.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenControlTest, ACompletionThatCompletesEverythingElseRunsEachCompletionOnce) {
    Transform* other = GameObject::Create("other")->transform();
    // This tween ends on the first frame, and its completion then completes all the others while
    // the manager is still in the middle of its step. Its own completion must not run again: one
    // call here and one from the other tween make 2.
    Tween::Scale(transform, Vector3(2.0f), 0.125f).OnComplete([&] {
        ++completions;
        Tween::KillAll(true);
    });
    MoveToEight(other);
    Frames(3);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(other->position().x, 8.0f);
}

TEST_F(TweenControlTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
    Transform* other = GameObject::Create("other")->transform();
    int updates = 0;
    // Throws on its first update, which ends this tween. Had it gone on, it would have added a
    // second completion by the eighth frame.
    MoveToEight(transform).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("boom");
    });
    MoveToEight(other);
    // Due every frame, yet logged once in eight: a repeating call that throws is ended as well.
    Tween::RepeatingCall(object, 0.125f, 0.125f, [] { throw std::runtime_error("bang"); });
    Frames(8);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other->position().x, 8.0f);
    EXPECT_EQ(log.Count(LogType::Error, "Tween: boom"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Delayed call: bang"), 1);
}

// -- Delayed calls -----------------------------------------------------------------------------

// "Fires after 1.5 s and repeats every 1.5 s without end", until cancelled one way or another.
struct RepeatCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*cancel)(GameObject* element);
};

const std::vector<RepeatCase> REPEAT_CASES = {
    {"ByKillingItsTarget", [](GameObject* e) { Tween::Kill(e); }},
    {"ByDestroyingItsTarget", [](GameObject* e) { Destroy(e); }},
};

class TweenRepeatTest : public TweenTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TweenRepeatTest, ARepeatingCallFiresOnTimeUntilCancelled) {
    std::vector<int> firedAtFrame;
    Tween::RepeatingCall(object, 1.5f, 1.5f, [&] { firedAtFrame.push_back(Time::frameCount()); });
    Frames(40);
    // 1.5 s is exactly twelve frames of 0.125 s, so no rounding moves a call to a neighbouring
    // frame.
    EXPECT_THAT(firedAtFrame, ElementsAre(12, 24, 36));
    GetParam().cancel(object);
    // The next calls would fall on frames 48, 60 and 72, all within these forty.
    Frames(40);
    EXPECT_THAT(firedAtFrame, ElementsAre(12, 24, 36));
}

INSTANTIATE_TEST_SUITE_P(Cancel, TweenRepeatTest, ::testing::ValuesIn(REPEAT_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenControlTest, ALongFrameCallsARepeatingCallOnceAndKeepsItsRhythm) {
    int calls = 0;
    Tween::RepeatingCall(object, 0.0625f, 0.0625f, [&] { ++calls; });
    // One frame makes one call however many intervals it spans; the other four are dropped, not
    // made up later. The next call comes at 0.375 s, a whole multiple of the interval.
    world.Step(0.3125); // five intervals
    EXPECT_EQ(calls, 1);
    world.Step(0.0625);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenControlTest, AnUnboundDelayedCallFiresOnce) {
    int calls = 0;
    Tween::DelayedCall(nullptr, 0.25f, [&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(4);
    EXPECT_EQ(calls, 1);
}

// -- The pulse ---------------------------------------------------------------------------------

TEST_F(TweenControlTest, APulseScalesToThePeakAndBackToWhereItStarted) {
    Tween::Pulse(transform, 1.5f, 0.25f);
    // The duration is that of one way: four frames of 0.0625 s up and four down. The ninth value
    // shows that the scale then stays put.
    EXPECT_THAT(AfterEachFrame(
                    9, [&] { return transform->localScale().x; }, 0.0625),
                ElementsAre(1.125f, 1.25f, 1.375f, 1.5f, 1.375f, 1.25f, 1.125f, 1.0f, 1.0f));
    EXPECT_FALSE(Tween::IsTweening(transform));

    transform->SetLocalScale(Vector3(2.0f)); // from the current scale, to the peak times unit scale
    Tween::Pulse(transform, 1.5f, 0.25f);
    EXPECT_THAT(AfterEachFrame(
                    8, [&] { return transform->localScale().y; }, 0.0625),
                ElementsAre(1.875f, 1.75f, 1.625f, 1.5f, 1.625f, 1.75f, 1.875f, 2.0f));
}

// The tutorial element: a pulse every 1.5 s from a repeating call, stopped with one Kill of the
// element mid-pulse, then put back to unit scale, where it stays.
TEST_F(TweenControlTest, KillingTheElementStopsTheRepeatingPulse) {
    Tween::RepeatingCall(object, 1.5f, 1.5f, [this] { Tween::Pulse(transform, 1.1f, 0.1f); });
    // The call fires on frame 12 and its pulse takes its first step on frame 13. That step of
    // 0.125 s passes the peak at 0.1 s and is a quarter of the way back, at a scale of about
    // 1.075.
    Frames(13);
    EXPECT_GT(transform->localScale().x, 1.0f) << "the first pulse is under way";
    // Reaches both the repeating call, bound to the game object, and the pulse, bound to its
    // transform. Killing leaves the scale where it was, hence the reset that follows.
    Tween::Kill(object);
    transform->SetLocalScale(vec3::one);
    // Long enough for three more calls, on frames 24, 36 and 48, had the repeating one survived.
    Frames(40);
    EXPECT_EQ(transform->localScale(), vec3::one);
    EXPECT_EQ(Tween::Manager().activeCount(), 0);
}

} // namespace
