// The rings of skin: polar angles, the ring of an angle, the counts of skin left and of skin
// coming round to the viewer, and how many rings a fruit gets.
#include "app/autoplay/SkinBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace app::autoplay {
namespace {

using engine::Color;
using engine::Vector3;

constexpr float PI = std::numbers::pi_v<float>;
const Vector3 UP{0.0f, 1.0f, 0.0f};

TEST(SkinBandsTest, PolarAngleIsMeasuredFromTheTopAroundTheCentre) {
    struct Case {
        std::string name;
        Vector3 point, centre;
        float angle;
    };
    const std::vector<Case> cases = {
        {"top", {0, 2, 0}, {0, 1, 0}, 0.0f},
        {"equator", {0.5f, 1, 0}, {0, 1, 0}, PI / 2},
        {"bottom", {0, 0, 0}, {0, 1, 0}, PI},
        {"halfway down", {0, 1.5f, -0.5f}, {0, 1, 0}, PI / 4},
        {"the centre itself", {0, 1, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(PolarAngle(c.point, c.centre, UP), c.angle, 1e-5f) << c.name;
}

TEST(SkinBandsTest, RingsSplitTheHalfTurnEvenlyAndClampOutsideIt) {
    struct Case {
        float angle;
        int band;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0}, {PI / 4 - 1e-4f, 0}, {PI / 4 + 1e-4f, 1}, {PI - 1e-4f, 3},
                                           {PI, 3}, {-0.5f, 0}, {4.0f, 3}})
        EXPECT_EQ(BandOfAngle(c.angle, 4), c.band) << c.angle;
    EXPECT_NEAR(BandCentreAngle(0, 4), PI / 8, 1e-6f);
    EXPECT_NEAR(BandCentreAngle(3, 4), 7 * PI / 8, 1e-6f);
    for (int band = 0; band < 7; ++band) EXPECT_EQ(BandOfAngle(BandCentreAngle(band, 7), 7), band);
}

TEST(SkinBandsTest, RingsAreNarrowerThanTheBlade) {
    struct Case {
        float radius, brush;
        int bands;
    };
    // pi r / (2 x 0.7 x brush), rounded up; never fewer than two.
    for (const Case& c : std::vector<Case>{{0.5f, 0.07f, 17}, {0.4f, 0.07f, 13}, {1.0f, 0.05f, 45},
                                           {0.01f, 0.07f, 2}, {0.0f, 0.07f, 2}, {0.5f, 0.0f, 2}})
        EXPECT_EQ(BandCountFor(c.radius, c.brush), c.bands) << c.radius << " " << c.brush;
}

// Eight vertices on a unit sphere around the origin: two per ring of four rings, seen by a
// viewer far out on -Z, the fruit turning with positive spin.
class SkinCountTest : public ::testing::Test {
protected:
    static Vector3 OnSphere(float polar, float azimuthFromViewer) {
        // Azimuth 0 faces the viewer (-Z); positive azimuths as SignedAngle about +Y counts them.
        return {-std::sin(polar) * std::sin(azimuthFromViewer), std::cos(polar), -std::sin(polar) * std::cos(azimuthFromViewer)};
    }
    std::vector<SkinBand> Count(float skinAlpha, int spin = 1) const {
        const FacingSide facing{{0.0f, 0.0f, -10.0f}, 0.6f, 0.15f, spin};
        return CountSkinBands(positions, colors, {0, 0, 0}, UP, 4, skinAlpha, facing);
    }

    std::vector<Vector3> positions = {
        OnSphere(0.0f, 0.0f),         OnSphere(0.2f, 3.0f),           // ring 0: the pole, and the far side
        OnSphere(1.0f, -0.3f),        OnSphere(1.0f, 0.3f),           // ring 1: to come, and just gone by
        OnSphere(2.0f, 0.1f),         OnSphere(2.0f, -1.2f),          // ring 2: passing, and too far off
        OnSphere(3.0f, 0.0f),         OnSphere(3.0f, 0.0f),           // ring 3: both in front
    };
    std::vector<Color> colors = {
        {1, 1, 1, 1.0f}, {1, 1, 1, 1.0f}, {1, 1, 1, 1.0f}, {1, 1, 1, 1.0f},
        {1, 1, 1, 0.2f}, {1, 1, 1, 1.0f}, {1, 1, 1, 0.0f}, {1, 1, 1, 0.5f},
    };
};

TEST_F(SkinCountTest, CountsTheVerticesTheSkinLeftAndTheSkinComingRound) {
    const std::vector<SkinBand> bands = Count(0.3f);
    ASSERT_EQ(bands.size(), 4u);
    for (const SkinBand& band : bands) EXPECT_EQ(band.vertices, 2);
    EXPECT_EQ(bands[0].skinLeft, 2);
    EXPECT_EQ(bands[0].skinFacing, 1); // the pole faces every side; the far side does not
    EXPECT_EQ(bands[1].skinLeft, 2);
    EXPECT_EQ(bands[1].skinFacing, 1); // -0.3 is still to come; +0.3 went by more than 0.15 ago
    EXPECT_EQ(bands[2].skinLeft, 1);   // alpha 0.2 is peeled at this threshold
    EXPECT_EQ(bands[2].skinFacing, 0); // the skinned one is 1.2 away
    EXPECT_EQ(bands[3].skinLeft, 1);
    EXPECT_EQ(bands[3].skinFacing, 1);
}

TEST_F(SkinCountTest, ALowerThresholdSeesFainterSkin) {
    const std::vector<SkinBand> bands = Count(0.1f);
    EXPECT_EQ(bands[2].skinLeft, 2);
    EXPECT_EQ(bands[2].skinFacing, 1);
}

TEST_F(SkinCountTest, TheOtherSpinBringsTheOtherSideRound) {
    const std::vector<SkinBand> bands = Count(0.3f, -1);
    EXPECT_EQ(bands[1].skinFacing, 1); // now +0.3 is to come and -0.3 went by
    EXPECT_EQ(bands[2].skinFacing, 0);
}

TEST_F(SkinCountTest, AVertexWithoutAColourIsUntouchedSkin) {
    colors.resize(2);
    const std::vector<SkinBand> bands = Count(0.3f);
    EXPECT_EQ(bands[2].skinLeft, 2);
    EXPECT_EQ(bands[3].skinLeft, 2);
}

// The bot keeps one counter per fruit: the rings are laid out once, the skin and the viewer
// are read afresh every frame, and another ring count or another centre lays them out again.
TEST_F(SkinCountTest, AKeptCounterFollowsTheSkinTheViewerAndTheLayout) {
    SkinBandCounter counter;
    FacingSide facing{{0.0f, 0.0f, -10.0f}, 0.6f, 0.15f, 1};
    EXPECT_EQ(counter.Count(positions, colors, {0, 0, 0}, UP, 4, 0.3f, facing)[2].skinLeft, 1);

    colors[4].a = 1.0f; // the skin of the passing vertex is back
    const std::vector<SkinBand>& again = counter.Count(positions, colors, {0, 0, 0}, UP, 4, 0.3f, facing);
    EXPECT_EQ(again[2].skinLeft, 2);
    EXPECT_EQ(again[2].skinFacing, 1);

    facing.viewer = {0.0f, 0.0f, 10.0f}; // the viewer goes round to the far side
    const std::vector<SkinBand>& behind = counter.Count(positions, colors, {0, 0, 0}, UP, 4, 0.3f, facing);
    EXPECT_EQ(behind[0].skinFacing, 2) << "the pole, and the vertex 3 radians round, now just gone by";
    EXPECT_EQ(behind[3].skinFacing, 0);

    const std::vector<SkinBand>& halves = counter.Count(positions, colors, {0, 0, 0}, UP, 2, 0.3f, facing);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].vertices, 4);
    EXPECT_EQ(halves[1].vertices, 4);

    // The same fruit moved up by one, its centre with it: the same rings as before.
    std::vector<Vector3> moved = positions;
    for (Vector3& p : moved) p.y += 1.0f;
    facing.viewer = {0.0f, 1.0f, -10.0f};
    const std::vector<SkinBand>& shifted = counter.Count(moved, colors, {0, 1, 0}, UP, 4, 0.3f, facing);
    for (const SkinBand& band : shifted) EXPECT_EQ(band.vertices, 2);
    EXPECT_EQ(shifted[1].skinFacing, 1);
    EXPECT_EQ(shifted[2].skinFacing, 1);
    EXPECT_EQ(shifted[3].skinFacing, 1);
}

} // namespace
} // namespace app::autoplay
