// The fruit's turn: speed levels and their labels, the stored level, the smoothing toward the
// fruit's base speed, and rotation breaks.
#include "KnifeTestSupport.h"

#include "knife/RotationSpeedManager.h"
#include "peeling/PeelableController.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <string>

namespace knifetest {
namespace {

using engine::Vector3;

class RotationTest : public KnifeTest {
protected:
    static constexpr double DT = 0.05; // exact enough: ramps are checked to 1e-4

    // A fruit whose grid is prepared (one cell), turning at `baseSpeed`.
    PeelableController* MakeFruit(const Vector3& baseSpeed) {
        return AddAuthored<PeelableController>(world.CreateGameObject("fruit"), [&](PeelableController& p) {
            p.baseRotationSpeed = baseSpeed;
            p.targetCount = 100.0f;
            p.vertexGroupList.emplace_back(0, 0, 0, 0.15f);
        });
    }
    RotationSpeedManager* MakeManager() {
        // Each call makes a new stand and points the fixture's target at it, so after a second
        // call TurnOfNextFrame measures the newer stand.
        target = world.CreateGameObject("stand")->transform();
        return AddAuthored<RotationSpeedManager>(world.CreateGameObject("rotation"),
                                                 [this](RotationSpeedManager& m) { m.rotationTarget = target; });
    }
    // Degrees the stand turns in the next frame.
    float TurnOfNextFrame(double seconds = DT) {
        const engine::Quaternion before = target->rotation();
        Step(1, seconds);
        return engine::Angle(before, target->rotation());
    }

    engine::Transform* target = nullptr;
};

// -- Speed levels ---------------------------------------------------------------------------

struct LevelCase {
    int stored;
    float degreesPerSecond; // about local y, for a base speed of (0, 135, 0)
    std::string speedString;
    std::string multiplierName;
};

class SpeedLevelTest : public RotationTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SpeedLevelTest, TheStoredLevelScalesTheBaseSpeed) {
    const LevelCase& c = GetParam();
    // Stored before the manager is made, because the level is read only once.
    engine::Prefs::SetInt("SPEED_LEVEL", c.stored);
    MakeFruit({0.0f, 135.0f, 0.0f});
    RotationSpeedManager* m = MakeManager();
    Step(3, DT);
    // Level 0 turns 67.5 * 0.05 = 3.375 degrees in the frame, level 4 turns 13.5. The fruit's base
    // speed equals the speed the smoothing starts from, so no ramp disturbs the figure.
    EXPECT_NEAR(TurnOfNextFrame(), c.degreesPerSecond * DT, 1e-3);
    EXPECT_LT(std::fabs(target->up().y - 1.0f), 1e-5f) << "the stand turns about its own y axis only";
    EXPECT_EQ(m->speedString(), c.speedString);
    EXPECT_EQ(RotationSpeedManager::SpeedMultiplierName(), c.multiplierName);
    EXPECT_EQ(m->speedLevel(), c.stored);
}

// The last two rows are levels without a label. They turn at the plain base speed and show "?x",
// yet speedLevel still returns the stored number: it is neither clamped nor replaced.
INSTANTIATE_TEST_SUITE_P(Levels, SpeedLevelTest,
                         ::testing::Values(LevelCase{0, 67.5f, "Speed x0.5", "0.50x"},
                                           LevelCase{1, 101.25f, "Speed x0.75", "0.75x"},
                                           LevelCase{2, 135.0f, "Speed x1", "1.00x"},
                                           LevelCase{3, 202.5f, "Speed x1.5", "1.50x"},
                                           LevelCase{4, 270.0f, "Speed x2", "2.00x"},
                                           LevelCase{5, 135.0f, "Speed x1", "?x"},
                                           LevelCase{-1, 135.0f, "Speed x1", "?x"}));

TEST_F(RotationTest, AFreshInstallReadsLevelTwoAndStoresIt) {
    ASSERT_FALSE(engine::Prefs::HasKey("SPEED_LEVEL"));
    RotationSpeedManager* m = MakeManager();
    EXPECT_EQ(m->speedLevel(), 2);
    // The fallback of -1 differs from the default level, so reading 2 proves the key was really
    // written.
    EXPECT_EQ(engine::Prefs::GetInt("SPEED_LEVEL", -1), 2);
    EXPECT_EQ(m->max, 5);

    m->SetSpeedLevel(3);
    EXPECT_EQ(engine::Prefs::GetInt("SPEED_LEVEL"), 3) << "written at once";
}

TEST_F(RotationTest, TheSettingIsMadeOnceAndTheLastManagerIsTheInstance) {
    engine::Prefs::SetInt("SPEED_LEVEL", 4);
    MakeManager();
    engine::Prefs::SetInt("SPEED_LEVEL", 1); // not re-read by a second manager
    RotationSpeedManager* second = MakeManager();
    EXPECT_EQ(RotationSpeedManager::instance.get(), second);
    // The second manager shares the setting made for the first, so it still sees 4 although the
    // stored value is now 1.
    EXPECT_EQ(second->speedLevel(), 4);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Duplicate keys"), 0);
}

// -- Smoothing -------------------------------------------------------------------------------

TEST_F(RotationTest, AFruitOfAnotherSpeedTakesOverAtRateFivePerRead) {
    // The smoothed speed starts at 135, so a fruit of 35 opens a gap of 100.
    MakeFruit({0.0f, 35.0f, 0.0f});
    RotationSpeedManager* m = MakeManager();
    // Each frame the manager reads once: the gap of 100 shrinks by 5 × 0.02 = 10 % per frame.
    Step(10, 0.02);
    // 0.9 to the tenth is about 0.349, so the speed has come down to about 69.87.
    EXPECT_NEAR(m->currentRotationSpeed.y, 35.0f + 100.0f * std::pow(0.9f, 10.0f), 1e-2f);
    // A second reader in the same frame (the bin) advances it once more.
    const float before = m->currentRotationSpeed.y;
    // This read changes state: it moves the smoothed speed one step on, here from about 69.87 to
    // 66.38. An extra call in a frame therefore speeds up the change.
    m->baseRotationSpeed();
    EXPECT_NEAR(m->currentRotationSpeed.y, 35.0f + (before - 35.0f) * 0.9f, 1e-3f);
}

TEST_F(RotationTest, WithoutAFruitTheSmoothedSpeedStays) {
    PeelableController* fruit = MakeFruit({0.0f, 35.0f, 0.0f});
    RotationSpeedManager* m = MakeManager();
    Step(5, 0.02);
    // After five frames the speed is about 35 + 100 * 0.59 = 94.05, between the two base speeds,
    // so both a reset and further smoothing would show.
    const Vector3 kept = m->currentRotationSpeed;
    engine::DestroyImmediate(fruit->gameObject());
    Step(5, 0.02);
    ExpectNear(kept, m->currentRotationSpeed, 0.0f);
    // The stand keeps turning without a fruit, at the kept speed: about 94.05 * 0.02 = 1.88
    // degrees.
    EXPECT_NEAR(TurnOfNextFrame(0.02), kept.y * 0.02f, 1e-3f);
}

// -- Breaks ----------------------------------------------------------------------------------

struct RampPoint {
    int frames; // after the break was asked for
    float ratio;
};

class BreakTest : public RotationTest {
protected:
    BreakTest() {
        MakeFruit({0.0f, 135.0f, 0.0f});
        m = MakeManager();
        Step(1, DT);
    }
    // Frames are counted from the call, not from frame to frame, so the points must be in rising
    // order. Call it right after BreakRotation, before any other step.
    void ExpectRamp(const std::vector<RampPoint>& points) {
        int done = 0;
        for (const RampPoint& p : points) {
            Step(p.frames - done, DT);
            done = p.frames;
            EXPECT_NEAR(m->dampingRatio, p.ratio, 1e-4f) << "after " << p.frames << " frames";
        }
    }
    bool breaking() { return world.routines().IsRunning(m->rotationBreaker); }

    RotationSpeedManager* m = nullptr;
};

TEST_F(BreakTest, AForwardBreakStopsTheTurnLinearlyInItsTime) {
    // 2.5 s are 50 frames of 0.05 s, so the ratio rises by 0.02 a frame and reaches 0.2 after 10.
    // A ratio of 0 is full turn and 1 is standstill.
    m->BreakRotation(2.5f, false);
    EXPECT_FLOAT_EQ(m->dampingRatio, 0.0f);
    ExpectRamp({{10, 0.2f}, {25, 0.5f}, {40, 0.8f}, {50, 1.0f}});
    EXPECT_TRUE(breaking()) << "it ends on the frame after the ratio arrives";
    // This call also steps the frame on which the break ends, which is why the checks below find
    // it finished.
    EXPECT_NEAR(TurnOfNextFrame(), 0.0f, 1e-4f);
    EXPECT_FALSE(breaking());
    EXPECT_FALSE(m->rotationBreaker) << "no break is in progress any more";
    EXPECT_FLOAT_EQ(m->dampingRatio, 1.0f);
}

TEST_F(BreakTest, AReverseBreakAfterAStopBringsTheTurnBack) {
    m->BreakRotation(2.5f, false);
    // 50 frames for the ramp, one on which the break ends and one to spare, so the reverse break
    // starts from a real stop.
    Step(52, DT);
    m->BreakRotation(2.5f, true);
    EXPECT_FLOAT_EQ(m->dampingRatio, 1.0f);
    ExpectRamp({{25, 0.5f}, {50, 0.0f}});
    Step(1, DT);
    EXPECT_FALSE(breaking());
    EXPECT_NEAR(TurnOfNextFrame(), 135.0f * DT, 1e-3);
}

TEST_F(BreakTest, AReverseBreakAtFullSpeedChangesNothing) {
    // The ratio is already 0, so there is nothing to undo. It must not jump to 1 first, as it does
    // when a reverse break starts mid-ramp.
    m->BreakRotation(2.5f, true);
    EXPECT_FLOAT_EQ(m->dampingRatio, 0.0f);
    EXPECT_FALSE(breaking()) << "it ends at once";
    EXPECT_NEAR(TurnOfNextFrame(), 135.0f * DT, 1e-3);
}

TEST_F(BreakTest, ABreakStartedMidRampJumpsToItsOwnStartValue) {
    m->BreakRotation(2.5f, false);
    Step(25, DT); // 0.5
    m->BreakRotation(2.5f, true);
    EXPECT_FLOAT_EQ(m->dampingRatio, 1.0f) << "a reverse break starts from a standstill";
    // Ten frames down from the new start: 1 - 10 * 0.02 = 0.8.
    ExpectRamp({{10, 0.8f}});

    m->BreakRotation(2.5f, false);
    EXPECT_FLOAT_EQ(m->dampingRatio, 0.0f) << "a forward break starts from full speed";
    ExpectRamp({{5, 0.1f}, {50, 1.0f}});
}

TEST_F(BreakTest, ANewBreakReplacesTheRunningOne) {
    m->BreakRotation(2.5f, false);
    Step(20, DT); // 0.4
    // 5 s are 100 frames, so this ramp climbs 0.01 a frame, half as fast as the one it replaces.
    m->BreakRotation(5.0f, false);
    EXPECT_FLOAT_EQ(m->dampingRatio, 0.0f);
    // Only the new, slower ramp drives the ratio: the old one would have reached 1 by now.
    ExpectRamp({{30, 0.3f}, {50, 0.5f}});
}

} // namespace
} // namespace knifetest
