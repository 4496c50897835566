// The general pointer readers: swipe thresholds and directions, drag confirmation, taps, the
// split of a sharply turning drag, idleness, and the bounded map pan.
#include "KnifeTestSupport.h"

#include "knife/DragReporter.h"
#include "knife/Gesture.h"
#include "knife/InputManager.h"
#include "knife/MapPanController.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <gmock/gmock.h>

#include <vector>

namespace knifetest {
namespace {

using engine::InputEventType;
using engine::LogType;
using engine::Vector2;
using ::testing::ElementsAre;

// Scripted pointer strokes, one event per frame, are fed to the swipe, drag, idle and pan readers,
// and their events and state are compared with hand-worked pixel distances. Gesture and Drag are
// also tested directly, without a world. Components take a frame to start before a stroke is sent
// where their computed thresholds matter. DragReporter keeps static state, so it is reset before
// and after each test of the fixture.
class GesturesTest : public KnifeTest {
protected:
    GesturesTest() {
        engine::Screen::Set(1080, 2400);
        DragReporter::ResetForTests();
    }
    ~GesturesTest() override { DragReporter::ResetForTests(); }

    // Down at `from`, then one move per point, one frame each.
    void Stroke(Vector2 from, std::initializer_list<Vector2> points, bool lift = true) {
        Pointer(InputEventType::PointerDown, from);
        Step();
        for (Vector2 p : points) {
            Pointer(InputEventType::PointerMove, p);
            Step();
        }
        if (!lift) return;
        // The lift repeats the last point, or the first when no moves were given, so that it adds
        // no movement of its own.
        Pointer(InputEventType::PointerUp, points.size() ? *(points.end() - 1) : from);
        Step();
    }
};

TEST(GestureTest, DecidesOnceByTheLargerComponentOrByTime) {
    struct Case {
        Vector2 to;
        float at;
        GestureType type;
    };
    // The threshold is 18 pixels along the straight line: (13, 13) is about 18.4 long and counts,
    // although neither component reaches 18. When both components are equal the vertical one wins.
    // A move of 17 stays open at 0.1 s and is given up as unrecognised at 0.41 s.
    const Case cases[] = {
        {{18, 0}, 0.1f, GestureType::SWIPE_RIGHT}, {{-18, 3}, 0.1f, GestureType::SWIPE_LEFT},
        {{5, 30}, 0.1f, GestureType::SWIPE_UP},    {{0, -18}, 0.1f, GestureType::SWIPE_DOWN},
        {{13, 13}, 0.1f, GestureType::SWIPE_UP},   {{-13, -13}, 0.1f, GestureType::SWIPE_DOWN},
        {{17, 0}, 0.1f, GestureType::PROCESSING},  {{17, 0}, 0.41f, GestureType::UNRECOGNIZED},
    };
    for (const Case& c : cases) {
        Gesture g({100, 100}, 18.0f, 0.0f);
        const bool ready = g.ProcessInputAndReturn_IsReady(Vector2(100, 100) + c.to, c.at);
        EXPECT_EQ(g.type, c.type) << c.to.x << "," << c.to.y;
        EXPECT_EQ(ready, c.type != GestureType::PROCESSING);
        // A decided gesture must not report ready again, even for a move five times as long. For
        // the undecided case ready is false, so the check passes whatever the second call returns.
        EXPECT_FALSE(g.ProcessInputAndReturn_IsReady(Vector2(100, 100) + c.to * 5.0f, c.at + 1.0f) && ready);
    }
}

TEST_F(GesturesTest, SwipesNeedEighteenPixelsOnATenEightyWideScreen) {
    auto* input = engine::GameObject::Create("Input")->AddComponent<InputManager>();
    EXPECT_FLOAT_EQ(input->confirmationPixCount, 18.0f);
    std::vector<Dir> swipes;
    input->onSwipe.Subscribe([&](Dir d) { swipes.push_back(d); });
    // Ten pixels are too few, 18 are just enough, and the further move to 600 belongs to the same
    // press and must not give a second swipe.
    Stroke({500, 500}, {{510, 500}, {518, 500}, {600, 500}});
    Stroke({500, 500}, {{500, 480}});
    EXPECT_THAT(swipes, ElementsAre(Dir::RIGHT, Dir::DOWN));
    // Too short within the time: unrecognised, once.
    Pointer(InputEventType::PointerDown, {500, 500});
    Step();
    Pointer(InputEventType::PointerMove, {517, 500});
    // Forty frames are about 0.67 s, beyond the time allowed, while 17 pixels stay one short. The
    // jump to 700 then comes too late to become a swipe, since the gesture has already been
    // decided.
    Step(40);
    Pointer(InputEventType::PointerMove, {700, 500});
    Step(3);
    EXPECT_EQ(log.Count(LogType::Warning, "UnrecognizedInput"), 1);
    EXPECT_EQ(swipes.size(), 2u);
}

TEST_F(GesturesTest, ADragReportsOnlyOnceConfirmedAndAnEarlyReleaseIsATap) {
    auto* reporter = engine::GameObject::Create("Drag")->AddComponent<DragReporter>();
    // The reporter needs this frame before its threshold can be read.
    Step();
    EXPECT_FLOAT_EQ(reporter->minimalPixelCount, 20.0f);
    std::vector<Vector2> totals, increments;
    std::vector<engine::Vector3> taps;
    int noDrag = 0;
    reporter->onDrag_Total.Subscribe([&](Vector2 v) { totals.push_back(v); });
    reporter->onDrag_Incremental.Subscribe([&](Vector2 v) { increments.push_back(v); });
    reporter->onTap.Subscribe([&](engine::Vector3 p) { taps.push_back(p); });
    reporter->onNoDrag.Subscribe([&] { ++noDrag; });
    // The stroke ends 19 pixels from its start, one short of the threshold, so it stays a tap and
    // is reported at the point of release.
    Stroke({300, 300}, {{310, 300}, {319, 300}});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], engine::Vector3(319, 300, 0));
    for (Vector2 v : totals) EXPECT_EQ(v, Vector2(0, 0));
    // The indices below count the frames of the second stroke only: 0 is the press, 1 is the move
    // to 310, 2 is the move to 320 that confirms the drag, and 3 and 4 are the moves to 315 and
    // 330.
    totals.clear();
    increments.clear();
    Stroke({300, 300}, {{310, 300}, {320, 300}, {315, 300}, {330, 300}});
    EXPECT_EQ(taps.size(), 1u); // confirmed once: no tap, even back within 20 pixels
    ASSERT_GE(totals.size(), 5u);
    EXPECT_EQ(totals[1], Vector2(0, 0));
    EXPECT_EQ(totals[2], Vector2(20, 0));
    EXPECT_EQ(totals[3], Vector2(15, 0));
    EXPECT_EQ(increments[3], Vector2(-5, 0));
    EXPECT_EQ(increments[4], Vector2(15, 0));
    EXPECT_GT(noDrag, 0);
}

TEST_F(GesturesTest, ASharpFastTurnStartsANewSegmentAtTheTurningPoint) {
    // An angle of 0 turns the splitting off, so the same stroke must then keep its first origin.
    for (float angleBreak : {0.0f, 60.0f}) {
        auto* reporter = AddAuthored<DragReporter>(engine::GameObject::Create("Drag"),
                                                   [&](DragReporter& r) { r.angleBreak_degrees = angleBreak; });
        Step();
        std::vector<Vector2> origins;
        reporter->onDrag.Subscribe([&](const Drag& d) { origins.push_back(d.GetDragOrigin()); });
        // The path runs 50 pixels right and then 30 up, a turn of 90 degrees against the limit of
        // 60. The pointer is left down because the current drag is inspected before the lift.
        Stroke({100, 100}, {{150, 100}, {150, 130}, {150, 140}}, false);
        ASSERT_EQ(origins.size(), 4u);
        if (angleBreak > 0) {
            EXPECT_EQ(origins[2], Vector2(100, 100)); // the frame of the turn still reports the old segment
            EXPECT_EQ(origins[3], Vector2(150, 130));
            // The new segment has covered only the 10 pixels from (150, 130) to (150, 140), less
            // than its threshold, so it must be confirmed afresh.
            EXPECT_FALSE(reporter->currentDrag->dragConfirmed);
        } else {
            EXPECT_EQ(origins[3], Vector2(100, 100));
        }
        Pointer(InputEventType::PointerUp, {150, 140});
        Step();
        // The reporter is removed at once so that the next round has only its own reading the
        // pointer.
        engine::DestroyImmediate(reporter->gameObject());
    }
}

TEST(DragTest, SlowTurnsAndStraightRunsNeverSplit) {
    Drag d({0, 0}, 20.0f, 60.0f);
    // This gives the drag a run of 50 pixels to the right. A step of 19 is below the minimum of
    // 20, and (100, 10) turns by only about 11 degrees. A step of 25 straight up turns by 90, and
    // going back 30 turns by 180, so both of those split.
    d.UpdateDragCurrentPos({50, 0});
    EXPECT_FALSE(d.WillCauseAngleBreak({50, 19}));  // short step
    EXPECT_FALSE(d.WillCauseAngleBreak({100, 10})); // slight turn
    EXPECT_TRUE(d.WillCauseAngleBreak({50, 25}));
    EXPECT_TRUE(d.WillCauseAngleBreak({20, 0})); // back on itself
    // A step of 40 is long enough, but without an earlier run there is no direction to measure the
    // turn from.
    Drag still({0, 0}, 20.0f, 60.0f);
    EXPECT_FALSE(still.WillCauseAngleBreak({0, 40})); // no run yet
}

TEST_F(GesturesTest, IdlenessNeedsTimeWithoutAnyTouch) {
    auto* reporter = engine::GameObject::Create("Drag")->AddComponent<DragReporter>();
    std::vector<bool> changes;
    DragReporter::onIdleFlagChanged.Subscribe([&](bool idle) { changes.push_back(idle); });
    Step();
    // A reporter is idle from the start, and this is not announced as a change: the list checked
    // at the end begins with the touch.
    EXPECT_TRUE(reporter->idleFlag);
    Pointer(InputEventType::PointerDown, {10, 10});
    Step(60 * 5); // held still for 5 s
    EXPECT_FALSE(reporter->idleFlag);
    Pointer(InputEventType::PointerUp, {10, 10});
    // Two seconds after the lift are too few and four are enough. The five seconds held before
    // must not count, or the reporter would be idle already.
    Step(60 * 2);
    EXPECT_FALSE(reporter->idleFlag);
    Step(60 * 2);
    EXPECT_TRUE(reporter->idleFlag);
    EXPECT_THAT(changes, ElementsAre(false, true));
}

TEST_F(GesturesTest, ThePanTargetStaysWithinItsBounds) {
    auto* reporter = engine::GameObject::Create("Drag")->AddComponent<DragReporter>();
    engine::Transform* board = engine::GameObject::Create("Board")->transform();
    auto* pan = AddAuthored<MapPanController>(engine::GameObject::Create("Pan"), [&](MapPanController& p) {
        p.dragReporter = reporter;
        p.dragTarget = board;
        p.positionRange = {1.0f, 0.5f};
        p.maxSpeed = 0.2f;
        p.dragMult = 0.01f;
    });
    Step();
    // The drag is scaled from the screen's width of 1080 to a reference of 900, a factor of about
    // 0.83.
    EXPECT_FLOAT_EQ(pan->resMult.x, 900.0f / 1080.0f);
    Pointer(InputEventType::PointerDown, {100, 100});
    Step();
    float maxX = 0.0f;
    for (int i = 1; i <= 60; ++i) {
        // The pointer runs 40 pixels a frame along both axes, far enough to push the target
        // against both bounds. Upward movement on the screen becomes movement along the board's z.
        Pointer(InputEventType::PointerMove, {100.0f + 40.0f * float(i), 100.0f + 40.0f * float(i)});
        Step();
        maxX = std::max(maxX, board->localPosition().x);
        EXPECT_LE(glm::length(pan->velocity), 0.2f + 1e-6f);
        EXPECT_LE(board->localPosition().z, 0.5f + 1e-6f);
    }
    EXPECT_FLOAT_EQ(maxX, 1.0f);
    EXPECT_FLOAT_EQ(board->localPosition().z, 0.5f);
    Pointer(InputEventType::PointerUp, {2500, 2500});
    Step(120);
    EXPECT_NEAR(glm::length(pan->velocity), 0.0f, 1e-4f); // inertia dies away
    engine::Transform* far = engine::GameObject::Create("Far")->transform();
    // Only x and z are taken over, each within its bound: -5 is cut to -1, 0.2 is kept, and the
    // height of 3 is ignored. The board is there at once, without a frame in between.
    far->SetPosition({-5.0f, 3.0f, 0.2f});
    pan->Focus(far);
    EXPECT_EQ(board->localPosition(), engine::Vector3(-1.0f, 0.0f, 0.2f));
}

} // namespace
} // namespace knifetest
