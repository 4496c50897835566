// When tweens move: linear progress and easing, loops, delays, game time against real time,
// and in which frame a new tween takes its first step.
#include "TweenTestSupport.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <string>

using namespace tweentest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class TweenTimingTest : public TweenTest {};

TEST_F(TweenTimingTest, MovesLinearlyAndLandsOnItsEndOnce) {
    int completions = 0;
    TweenHandle h =
        Tween::Move(transform, {8.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    EXPECT_THAT(XAfterEachFrame(transform, 8), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // Moves the object after the end. An ended tween must let go of its target, so the next frames
    // may not pull x back to 8.
    transform->SetPosition({-1.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(transform->position().x, -1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, TheEaseShapesTheProgress) {
    Tween::MoveLocal(transform, {8.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::OutCubic);
    // Out-cubic at 1/4, 1/2 and 3/4 of the way: 0.578125, 0.875 and 0.984375.
    const std::vector<float> x = XAfterEachFrame(transform, 8);
    EXPECT_FLOAT_EQ(x[1], 4.625f);
    EXPECT_FLOAT_EQ(x[3], 7.0f);
    EXPECT_FLOAT_EQ(x[5], 7.875f);
    EXPECT_EQ(x[7], 8.0f);
}

TEST_F(TweenTimingTest, AZeroDurationEndsOnItsFirstStep) {
    bool completed = false;
    Tween::Scale(transform, {2.0f, 2.0f, 2.0f}, 0.0f).OnComplete([&] { completed = true; });
    Frames(1);
    EXPECT_EQ(transform->localScale(), Vector3(2.0f));
    EXPECT_TRUE(completed);
}

// -- Loops -------------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    // Total number of plays, the first included; -1 repeats without end.
    int loops;
    LoopType type;
    std::vector<float> x; // after each frame of 0.125 s, a play being 0.5 s from 0 to 4
    bool completed;       // after those frames
};

// Where one Restart play ends and the next begins, the frame shows the new play's start: 0 on the
// fourth frame, not 4. Only the last play lands on 4. Yoyo turns round there, so the frame shows
// the shared end value. An even number of yoyo plays ends at 0, an odd number at 4. Finite rows
// repeat their last value to show that it stays.
const std::vector<LoopCase> LOOP_CASES = {
    {"RestartTwice", 2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}, true},
    {"YoyoTwiceIsForwardAndBack", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, true},
    {"YoyoThreeTimes", 3, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}, true},
    {"RestartEndless", -1, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
    {"YoyoEndless", -1, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1}, false},
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysEachLoopFromTheRightEnd) {
    const LoopCase& c = GetParam();
    int completions = 0;
    Tween::Move(transform, {4.0f, 0.0f, 0.0f}, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    EXPECT_THAT(XAfterEachFrame(transform, int(c.x.size())), ElementsAreArray(c.x));
    // The completion belongs to the whole tween, not to each play, and an endless tween never gets
    // one.
    EXPECT_EQ(completions, c.completed ? 1 : 0);
    EXPECT_EQ(Tween::IsTweening(transform), !c.completed);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest, ::testing::ValuesIn(LOOP_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// -- Delays ------------------------------------------------------------------------------------

TEST_F(TweenTimingTest, TheStartValueIsTakenWhenTheDelayEnds) {
    Tween::Move(transform, {4.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.25f);
    Frames(1);
    EXPECT_EQ(transform->position().x, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(transform));
    transform->SetPosition({2.0f, 0.0f, 0.0f}); // moved by something else during the delay
    // The delay ends exactly with the second frame, so the first value is the new start, 2. The
    // remaining distance of 2 is then covered in four frames of 0.5 each.
    EXPECT_THAT(XAfterEachFrame(transform, 5), ElementsAre(2.0f, 2.5f, 3.0f, 3.5f, 4.0f));
}

TEST_F(TweenTimingTest, ThePartOfAFrameAfterTheDelayCountsTowardsThePlay) {
    Tween::Move(transform, {4.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.1875f);
    // 0.0625 s of the second frame is past the delay: an eighth of the way.
    EXPECT_THAT(XAfterEachFrame(transform, 3), ElementsAre(0.0f, 0.5f, 1.5f));
}

TEST_F(TweenTimingTest, TheDelayComesOnceBeforeTheFirstLoop) {
    Tween::Move(transform, {4.0f, 0.0f, 0.0f}, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo);
    // Two frames of delay, two forward and two back. A delay repeated before each loop would put
    // more waiting frames after the 4.
    EXPECT_THAT(XAfterEachFrame(transform, 6), ElementsAre(0, 0, 2, 4, 2, 0));
}

// -- Game time and real time -------------------------------------------------------------------

TEST_F(TweenTimingTest, RealTimeTweensAndCallsIgnoreATimeScaleOfZero) {
    Transform* realTime = GameObject::Create("real")->transform();
    int gameCalls = 0, realCalls = 0;
    Tween::MoveLocal(transform, {4.0f, 0.0f, 0.0f}, 0.5f);
    Tween::MoveLocal(realTime, {4.0f, 0.0f, 0.0f}, 0.5f).SetRealTime();
    Tween::DelayedCall(object, 0.25f, [&] { ++gameCalls; });
    Tween::DelayedCall(object, 0.25f, [&] { ++realCalls; }).SetRealTime();

    Time::SetTimeScale(0.0f);
    // 0.5 s of real time finishes the real-time tween and fires its call, while no game time
    // passes at all.
    Frames(4);
    EXPECT_EQ(transform->localPosition().x, 0.0f);
    EXPECT_EQ(realTime->localPosition().x, 4.0f);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(realCalls, 1);

    Time::SetTimeScale(0.5f); // game time now runs at half the frame time
    // Two frames give 0.125 s of game time, a quarter of the play, so x is 1. The game-time call
    // is due at 0.25 s, which takes two frames more.
    Frames(2);
    EXPECT_EQ(transform->localPosition().x, 1.0f);
    EXPECT_EQ(gameCalls, 0);
    Frames(2);
    EXPECT_EQ(gameCalls, 1);
}

// -- The first step ----------------------------------------------------------------------------

TEST_F(TweenTimingTest, ATweenMadeBeforeStepFiveMovesInThatFrameOneMadeAfterInTheNext) {
    Transform* late = GameObject::Create("late")->transform();
    Probe* probe = object->AddComponent<Probe>();
    // Update comes before the frame's tween step and LateUpdate after it. A tween made in the
    // first moves in the same frame; one made in the second waits for the next and stays one frame
    // behind.
    probe->onUpdate = [&] {
        if (Time::frameCount() == 2) Tween::MoveLocal(transform, {8.0f, 0.0f, 0.0f}, 1.0f);
    };
    probe->onLateUpdate = [&] {
        if (Time::frameCount() == 2) Tween::MoveLocal(late, {8.0f, 0.0f, 0.0f}, 1.0f);
    };
    Frames(2);
    EXPECT_EQ(transform->localPosition().x, 1.0f);
    EXPECT_EQ(late->localPosition().x, 0.0f);
    Frames(1);
    EXPECT_EQ(transform->localPosition().x, 2.0f);
    EXPECT_EQ(late->localPosition().x, 1.0f);
}

TEST_F(TweenTimingTest, ATweenChainedFromACompletionStartsWhereTheFirstEnded) {
    Tween::MoveLocal(transform, {2.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] {
        // Made during the tween step of frame 2, this one first moves in frame 3. It takes its
        // start from the finished tween's final value, 2, so x runs 1, 0 without a jump.
        Tween::MoveLocal(transform, {0.0f, 0.0f, 0.0f}, 0.25f);
    });
    EXPECT_THAT(AfterEachFrame(5, [&] { return transform->localPosition().x; }),
                ElementsAre(1, 2, 1, 0, 0));
}

} // namespace
