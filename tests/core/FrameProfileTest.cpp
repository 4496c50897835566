// The frame profile: each phase of a world step credited with its own time (a clock the test
// advances from inside the phases), the time added after a step, the nearest-rank
// percentiles, and the CSV.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::FrameProfile;

double g_clock = 0.0; // seconds; advanced by the probe from inside the phases

// Spends known times in its update and its late update.
class PhaseProbe : public engine::Component {
    PP_COMPONENT(PhaseProbe, engine::Component)
public:
    void Update() override { g_clock += 0.002; }
    void LateUpdate() override { g_clock += 0.0005; }
};
PP_DEFINE_TYPE(PhaseProbe)

class FrameProfileTest : public ::testing::Test {
protected:
    void SetUp() override { g_clock = 0.0; }
    FrameProfile profile{[] { return g_clock; }};
};

TEST_F(FrameProfileTest, EachPhaseOfAStepGetsItsOwnTime) {
    engine::World world;
    world.CreateGameObject("probe")->AddComponent<PhaseProbe>();
    world.AddHook(engine::FramePhase::Input, [] { g_clock += 0.001; });
    world.AddHook(engine::FramePhase::Render, [] { g_clock += 0.004; });
    world.SetProfile(&profile);
    world.Step(1.0 / 60.0); // the probe starts: its first update comes in this frame
    world.Step(1.0 / 60.0);
    profile.Add(FrameProfile::GPU_WAIT, 0.003);
    world.SetProfile(nullptr);
    world.Step(1.0 / 60.0);

    ASSERT_EQ(profile.frameCount(), 2u) << "only the steps while the profile was set";
    struct Expected {
        FrameProfile::Phase phase;
        double ms;
    };
    for (const Expected& e : {Expected{FrameProfile::INPUT, 1.0}, Expected{FrameProfile::FIXED, 0.0},
                              Expected{FrameProfile::UPDATE, 2.0}, Expected{FrameProfile::LATE_UPDATE, 0.5},
                              Expected{FrameProfile::RENDER, 4.0}, Expected{FrameProfile::GPU_WAIT, 3.0}})
        EXPECT_NEAR(profile.Milliseconds(1, e.phase), e.ms, 1e-9) << FrameProfile::PHASE_NAMES[e.phase];
    EXPECT_NEAR(profile.FrameMilliseconds(1), 10.5, 1e-9);
    EXPECT_NEAR(profile.Milliseconds(0, FrameProfile::GPU_WAIT), 0.0, 1e-12);
}

TEST_F(FrameProfileTest, PercentilesAreNearestRankOverWholeFrames) {
    // Frames of 1 ms to 100 ms, in a shuffled order; the 100 ms frame is the 29th.
    for (int i = 0; i < 100; ++i) {
        profile.BeginFrame();
        g_clock += double((i * 37 + 63) % 100 + 1) / 1000.0;
        profile.Mark(FrameProfile::UPDATE);
    }
    const FrameProfile::Percentiles p = profile.FramePercentiles();
    EXPECT_NEAR(p.p50, 50.0, 1e-6);
    EXPECT_NEAR(p.p95, 95.0, 1e-6);
    EXPECT_NEAR(p.p99, 99.0, 1e-6);
    EXPECT_NEAR(p.max, 100.0, 1e-6);
    EXPECT_EQ(p.worstFrame, 29);
    EXPECT_EQ(FrameProfile{}.FramePercentiles().max, 0.0) << "no frames, no times";
}

TEST_F(FrameProfileTest, TheCsvHasAColumnPerPhaseAndALinePerFrame) {
    profile.BeginFrame();
    g_clock += 0.00125;
    profile.Mark(FrameProfile::RENDER);
    const auto file = std::filesystem::temp_directory_path() / "pp_frame_profile_test.csv";
    std::string error;
    ASSERT_TRUE(profile.WriteCsv(file, error)) << error;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    EXPECT_EQ(text.str(), "frame,input_ms,fixed_ms,update_ms,routines_ms,tweens_ms,late_update_ms,render_ms,"
                          "end_of_frame_ms,gpu_wait_ms,total_ms\n"
                          "1,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,1.2500,0.0000,0.0000,1.2500\n");

    EXPECT_FALSE(profile.WriteCsv("/nonexistent-folder/profile.csv", error));
    EXPECT_EQ(error, "Cannot write the frame profile /nonexistent-folder/profile.csv");
}

} // namespace
