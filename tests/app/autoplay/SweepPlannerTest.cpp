// The sweep over the turning fruit: cutting pace, travel over clean rings, jumps, turning round
// at the ends and where no skin is left ahead, waiting for a lifted finger or a missed aim, and
// the pace that slows after a stall.
#include "app/autoplay/SweepPlanner.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

namespace app::autoplay {
namespace {

constexpr int RINGS = 8;
constexpr float RING = std::numbers::pi_v<float> / RINGS;
constexpr float FRAME = 1.0f / 60.0f;

// Rings of 100 vertices each: {skin left, skin coming round}.
std::vector<SkinBand> Rings(const std::vector<std::pair<int, int>>& skin) {
    std::vector<SkinBand> bands;
    for (const auto& [left, facing] : skin) bands.push_back({100, left, facing});
    return bands;
}
std::vector<SkinBand> AllRings(int left, int facing) {
    return Rings(std::vector<std::pair<int, int>>(RINGS, {left, facing}));
}

SweepPlanner::Frame Cutting(float turns = 0.01f) { return {turns, FRAME, true, true}; }

TEST(SweepPlannerTest, StartsOnTheTopRingAndCutsDownAtItsPace) {
    SweepPlanner planner(RINGS);
    const SweepPlanner::Aim aim = planner.Step(AllRings(50, 20), Cutting(0.01f));
    EXPECT_NEAR(aim.polarAngle, BandCentreAngle(0, RINGS) + RING * 6.0f * 0.01f, 1e-6f);
    EXPECT_EQ(planner.direction(), 1);
    EXPECT_FALSE(aim.jump);
    EXPECT_FALSE(aim.reversed);
}

TEST(SweepPlannerTest, ALiftedFingerOrAMissedAimHoldsTheCut) {
    SweepPlanner planner(RINGS);
    const float start = BandCentreAngle(0, RINGS);
    EXPECT_FLOAT_EQ(planner.Step(AllRings(50, 20), {0.01f, FRAME, false, false}).polarAngle, start);
    // A miss is waited out for a second, then the cut goes on as if it hit.
    const SweepPlanner::Frame missing{0.01f, FRAME, true, false};
    for (int frame = 0; frame < 50; ++frame) EXPECT_FLOAT_EQ(planner.Step(AllRings(50, 20), missing).polarAngle, start);
    float polar = start;
    for (int frame = 0; frame < 20; ++frame) polar = planner.Step(AllRings(50, 20), missing).polarAngle;
    EXPECT_GT(polar, start);
}

TEST(SweepPlannerTest, HurriesOverSkinOutOfViewAndSlidesOntoSkinInView) {
    SweepPlanner::Settings settings;
    SweepPlanner planner(RINGS, settings);
    // Skin everywhere below, none of it coming round yet: the blade sweeps on at travel speed.
    auto bands = Rings({{0, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}});
    const float start = BandCentreAngle(0, RINGS);
    EXPECT_NEAR(planner.Step(bands, Cutting()).polarAngle, start + settings.travelSpeed * FRAME, 1e-6f);
    // Skin in view three rings down draws the blade until it reaches that ring (half a ring
    // ahead of its centre line); there it cuts at the pace of the turn, here none.
    bands = Rings({{0, 0}, {0, 0}, {0, 0}, {50, 20}, {50, 0}, {50, 0}, {50, 0}, {50, 0}});
    float polar = 0.0f;
    for (int frame = 0; frame < 60; ++frame) polar = planner.Step(bands, Cutting(0.0f)).polarAngle;
    EXPECT_NEAR(polar, 2.5f * RING, settings.travelSpeed * FRAME);
    EXPECT_NEAR(planner.Step(bands, Cutting(0.01f)).polarAngle, polar + RING * 6.0f * 0.01f, 1e-5f);
}

TEST(SweepPlannerTest, JumpsToFarSkinWithTheFingerLifted) {
    SweepPlanner planner(RINGS);
    const SweepPlanner::Aim aim = planner.Step(Rings({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 20}, {0, 0}, {0, 0}}),
                                               Cutting());
    EXPECT_TRUE(aim.jump);
    EXPECT_NEAR(aim.polarAngle, 5 * RING, 1e-5f); // the ring's top edge
}

TEST(SweepPlannerTest, TurnsRoundWhereNoSkinIsLeftAhead) {
    SweepPlanner planner(RINGS);
    const auto bands = Rings({{50, 20}, {50, 20}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    SweepPlanner::Aim aim;
    int frames = 0;
    for (; frames < 1000 && !aim.reversed; ++frames) aim = planner.Step(bands, Cutting(0.02f));
    EXPECT_TRUE(aim.reversed);
    EXPECT_EQ(planner.direction(), -1);
    // It cut through the skinned rings first and turned round as it left them.
    EXPECT_NEAR(aim.polarAngle, 2 * RING, 0.15f * RING);
    EXPECT_LT(planner.Step(bands, Cutting(0.02f)).polarAngle, aim.polarAngle);
}

TEST(SweepPlannerTest, TheEndRingHasAWholeTurnUnderTheBladeBeforeTheSweepTurnsRound) {
    SweepPlanner planner(RINGS);
    const auto bands = AllRings(50, 20);
    // A quarter turn per step: one and a half rings at the starting pace, so the blade is on the
    // end ring's centre line after five steps, and four more make its whole turn.
    const float end = BandCentreAngle(RINGS - 1, RINGS);
    std::vector<float> polar;
    SweepPlanner::Aim aim;
    while (polar.size() < 20 && !aim.reversed) {
        aim = planner.Step(bands, Cutting(0.25f));
        polar.push_back(aim.polarAngle);
    }
    ASSERT_EQ(polar.size(), 9u);
    EXPECT_LT(polar[3], end);
    for (std::size_t step = 4; step < polar.size(); ++step) EXPECT_FLOAT_EQ(polar[step], end) << step;
    EXPECT_EQ(planner.direction(), -1);
}

TEST(SweepPlannerTest, HoldsStillWhenEveryRingIsClean) {
    SweepPlanner planner(RINGS);
    const SweepPlanner::Aim aim = planner.Step(AllRings(3, 3), Cutting());
    EXPECT_TRUE(planner.exhausted());
    EXPECT_FLOAT_EQ(aim.polarAngle, BandCentreAngle(0, RINGS));
    planner.Step(AllRings(50, 20), Cutting());
    EXPECT_FALSE(planner.exhausted());
}

TEST(SweepPlannerTest, APeelThatStallsSlowsThePaceDownToOneRingPerTurnAndSteadyPeelingQuickensIt) {
    SweepPlanner planner(RINGS);
    EXPECT_FLOAT_EQ(planner.pace(), 6.0f);
    const auto stalled = AllRings(50, 20);
    const float eighth = 0.125f;
    for (int step = 0; step < 12; ++step) planner.Step(stalled, Cutting(eighth)); // a turn and a half
    EXPECT_FLOAT_EQ(planner.pace(), 3.0f);
    for (int step = 0; step < 12; ++step) planner.Step(stalled, Cutting(eighth));
    EXPECT_FLOAT_EQ(planner.pace(), 1.5f);
    for (int step = 0; step < 24; ++step) planner.Step(stalled, Cutting(eighth));
    EXPECT_FLOAT_EQ(planner.pace(), 1.0f);

    // Skin coming off every step: after three steady turns the pace doubles.
    for (int step = 0; step < 23; ++step) planner.Step(AllRings(49 - step, 20), Cutting(eighth));
    EXPECT_FLOAT_EQ(planner.pace(), 1.0f);
    planner.Step(AllRings(25, 20), Cutting(eighth));
    EXPECT_FLOAT_EQ(planner.pace(), 2.0f);
}

} // namespace
} // namespace app::autoplay
