// The cut follows the knife's path between two updates: a stroke of one speed peels the same
// band whatever the frame rate, while a knife that leaves the fruit or jumps across it does
// not draw a line over the skin between its two contacts.
#include "PeelingTestSupport.h"

#include "peeling/MeshPeeler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace peelertest {
namespace {

using engine::Vector3;

constexpr float SPACING = 0.01f;

// A flat field of skin vertices 0.01 apart over [-0.8, 0.8] x [-0.2, 0.2].
std::shared_ptr<engine::Mesh> SkinField() {
    std::vector<Vector3> points;
    for (int i = -80; i <= 80; ++i)
        for (int j = -20; j <= 20; ++j) points.push_back({float(i) * SPACING, float(j) * SPACING, 0.0f});
    return MakePointMesh(points);
}

class MeshPeelerPathTest : public PeelingTest {
protected:
    MeshPeeler* Scene() {
        return MakeScene({.skin = SkinField(), .shader = THICK_SHADER}, [](MeshPeeler& m) { m.vertexImpressionDistance = 0.005f; });
    }
    static int Peeled(const MeshPeeler& peeler) {
        return int(std::count_if(peeler.vcolors.begin(), peeler.vcolors.end(), [](const engine::Color& c) { return c.a <= 0.0f; }));
    }
    static bool IsPeeledAt(const MeshPeeler& peeler, float x, float y) {
        for (std::size_t v = 0; v < peeler.vertices.size(); ++v) {
            const Vector3& p = peeler.mesh->vertices()[v];
            if (std::abs(p.x - x) < SPACING / 2 && std::abs(p.y - y) < SPACING / 2) return peeler.vcolors[v].a <= 0.0f;
        }
        ADD_FAILURE() << "no vertex at " << x << ", " << y;
        return false;
    }
    // A stroke along y = 0 from x = -0.6 to 0.6 in 0.75 s, one knife update per frame.
    int Stroke(MeshPeeler& peeler, int framesPerSecond) {
        const int frames = int(0.75 * framesPerSecond);
        for (int k = 0; k <= frames; ++k) {
            world.Step(1.0 / framesPerSecond);
            Knife(peeler, HitLiftedTo({-0.6f + 1.2f * float(k) / float(frames), 0.0f, 0.0f}));
        }
        return Peeled(peeler);
    }
};

// The ideal band: the vertices closer than the brush's radius of 0.07 to the stroke. At 8
// updates a second the knife moves 0.2 between two updates, more than the brush is wide:
// cut only where it is, the band would be a row of dots.
int BandVertices() {
    int count = 0;
    for (int i = -80; i <= 80; ++i)
        for (int j = -20; j <= 20; ++j) {
            const float x = float(i) * SPACING, y = float(j) * SPACING;
            const float dx = std::max(std::abs(x) - 0.6f, 0.0f);
            if (dx * dx + y * y < 0.07f * 0.07f) ++count;
        }
    return count;
}

class MeshPeelerFrameRateTest : public MeshPeelerPathTest, public ::testing::WithParamInterface<int> {};

TEST_P(MeshPeelerFrameRateTest, AStrokePeelsTheSameBandAtAnyFrameRate) {
    const int expected = BandVertices();
    MeshPeeler* peeler = Scene();
    EXPECT_NEAR(Stroke(*peeler, GetParam()), expected, expected * 0.03);
    // Midway between the first two updates' contacts at the lowest rate, and near the band's edge.
    EXPECT_TRUE(IsPeeledAt(*peeler, -0.5f, 0.0f));
    EXPECT_TRUE(IsPeeledAt(*peeler, 0.25f, 0.06f));
    EXPECT_FALSE(IsPeeledAt(*peeler, 0.25f, 0.08f)) << "the band keeps the brush's width";
}

INSTANTIATE_TEST_SUITE_P(SixtyTwentyEight, MeshPeelerFrameRateTest, ::testing::Values(60, 20, 8));

struct BreakCase {
    const char* name;
    float secondX;
    int framesOff; // frames without a knife update between the two contacts
};

class MeshPeelerPathBreakTest : public MeshPeelerPathTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(MeshPeelerPathBreakTest, AKnifeThatLeftTheFruitOrJumpedDoesNotCutBetweenItsContacts) {
    const BreakCase& c = GetParam();
    MeshPeeler* peeler = Scene();
    world.Step(FRAME);
    Knife(*peeler, HitLiftedTo({-0.3f, 0.0f, 0.0f}));
    for (int i = 0; i <= c.framesOff; ++i) world.Step(FRAME);
    Knife(*peeler, HitLiftedTo({c.secondX, 0.0f, 0.0f}));
    EXPECT_TRUE(IsPeeledAt(*peeler, -0.3f, 0.0f));
    EXPECT_TRUE(IsPeeledAt(*peeler, c.secondX, 0.0f));
    EXPECT_FALSE(IsPeeledAt(*peeler, (c.secondX - 0.3f) / 2, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshPeelerPathBreakTest,
                         ::testing::Values(BreakCase{"lifted", 0.3f, 1}, BreakCase{"jumped", 0.7f, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace peelertest
