// The hold between two headless frames: none asked, none held; a hold lasts until its
// condition holds, once; a condition that never holds is given up at the cap with the warning.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameGate.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class FrameGateTest : public ::testing::Test {
protected:
    FrameGateTest() { Log::SetConsoleEnabled(false); }
    ~FrameGateTest() override { Log::SetConsoleEnabled(true); }

    World world;
    FrameGate& gate = world.GetService<FrameGate>();
    LogCapture log;
};

TEST_F(FrameGateTest, WithoutARequestTheLoopPassesAtOnce) {
    EXPECT_TRUE(gate.Pass());
    EXPECT_FALSE(gate.realTime());
}

TEST_F(FrameGateTest, AHoldLastsUntilItsConditionHoldsAndOnlyOnce) {
    int asked = 0;
    gate.HoldUntil([&] { return ++asked == 3; }, 60.0, "late");
    EXPECT_TRUE(gate.Pass());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(gate.Pass());
    EXPECT_EQ(asked, 3) << "the next frame was held again";
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(FrameGateTest, ANewerRequestReplacesOneNotYetHeld) {
    bool firstAsked = false;
    gate.HoldUntil([&] { return firstAsked = true; }, 60.0, "first");
    gate.HoldUntil([] { return true; }, 60.0, "second");
    EXPECT_TRUE(gate.Pass());
    EXPECT_FALSE(firstAsked);
}

TEST_F(FrameGateTest, ARealTimeLoopDropsAHoldAskedForBeforeIt) {
    bool asked = false;
    gate.HoldUntil([&] { return asked = true; }, 60.0, "late");
    gate.SetRealTime(true);
    EXPECT_TRUE(gate.Pass());
    EXPECT_FALSE(asked);
}

TEST_F(FrameGateTest, AConditionThatNeverHoldsIsGivenUpAtTheCap) {
    gate.HoldUntil([] { return false; }, 0.02, "The loader is stuck");
    EXPECT_FALSE(gate.Pass());
    EXPECT_EQ(log.Count(LogType::Warning, "The loader is stuck"), 1);
}

} // namespace
