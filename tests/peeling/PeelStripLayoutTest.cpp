// The strip layer layout: vertex and triangle counts, the per-fiber rows, the caps, the
// winding of every face, and the two layers meeting in one surface.
#include "peeling/PeelStripLayout.h"

#include "engine/math/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float HALF_THICKNESS = 0.01f;
constexpr float HALF_WIDTH = 0.05f;

// The fiber's centre line point (PeelFiber's shifted point): halfway between opposite corners.
Vector3 Centre(const PeelFiberStruct& f) {
    return (f.UpPosFront + f.DownPosBack) * 0.5f;
}

// A fiber laid as PeelFiber lays it: up offset across the travel, corners from the centre.
PeelFiberStruct Fiber(const Vector3& base, const Vector3& normal, const Vector3& upOffset) {
    PeelFiberStruct f;
    f.normal = normal;
    f.uv_U = Vector2(0.25f, 1.0f);
    f.uv_D = Vector2(0.75f, 0.0f);
    f.upOffset = upOffset;
    f.UpPosFront = base + upOffset + normal * HALF_THICKNESS; // no root offset
    f.DownPosFront = base - upOffset + normal * HALF_THICKNESS;
    f.UpPosBack = base + upOffset - normal * HALF_THICKNESS;
    f.DownPosBack = base - upOffset - normal * HALF_THICKNESS;
    return f;
}

// n fibers along +X, spaced `step` apart, normal +Y, up edge towards +Z.
std::vector<PeelFiberStruct> StraightStrip(int n, float step = 0.1f) {
    std::vector<PeelFiberStruct> fibers;
    for (int i = 0; i < n; ++i)
        fibers.push_back(
            Fiber(Vector3(step * float(i), 0, 0), Vector3(0, 1, 0), Vector3(0, 0, HALF_WIDTH)));
    return fibers;
}

struct Layer {
    std::vector<Vector3> vertices, normals;
    std::vector<std::uint32_t> triangles;
    std::vector<Vector2> uvs;
};

Layer Build(const std::vector<PeelFiberStruct>& fibers, PeelLayer which, int arcN,
            float thicknessRatio = 0.5f) {
    const float total = 2.0f * HALF_THICKNESS;
    const float own =
        which == PeelLayer::Outer ? total * thicknessRatio : total * (1.0f - thicknessRatio);
    Layer out;
    const PeelStripInput strip{fibers.data(), int(fibers.size()),
                               fibers.empty() ? Vector3(0.0f) : Centre(fibers.front()),
                               fibers.empty() ? Vector3(0.0f) : Centre(fibers.back())};
    BuildPeelLayer(strip, {which, arcN, HALF_THICKNESS, own},
                   {out.vertices, out.normals, out.triangles, out.uvs});
    return out;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// -- Counts -----------------------------------------------------------------------------------

struct CountCase {
    int fibers;
    int arcN;
    bool coincident; // a new strip: two fibers at the same point
    int vertices;
    int triangles;
};

class LayerCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(LayerCounts, MatchTheLayoutForBothLayers) {
    const CountCase& c = GetParam();
    const auto fibers = StraightStrip(c.fibers, c.coincident ? 0.0f : 0.1f);
    for (PeelLayer which : {PeelLayer::Outer, PeelLayer::Inner}) {
        const Layer layer = Build(fibers, which, c.arcN);
        EXPECT_EQ(int(layer.vertices.size()), c.vertices);
        EXPECT_EQ(layer.normals.size(), layer.vertices.size());
        EXPECT_EQ(layer.uvs.size(), layer.vertices.size());
        EXPECT_EQ(int(layer.triangles.size()), 3 * c.triangles);
        for (std::uint32_t index : layer.triangles)
            ASSERT_LT(index, layer.vertices.size());
    }
}

INSTANTIATE_TEST_SUITE_P(PeelStripLayout, LayerCounts,
                         ::testing::Values(
                             // A new strip is closed already: 8 + 4a vertices, 10 + 6a triangles.
                             CountCase{2, 0, true, 8, 10}, CountCase{2, 1, true, 12, 16},
                             CountCase{2, 24, true, 104, 154},
                             // a = 24: 4n + 96 vertices and 6n + 142 triangles.
                             CountCase{3, 24, false, 108, 160}, CountCase{100, 24, false, 496, 742},
                             CountCase{1000, 24, false, 4096, 6142},
                             // A single fiber is two caps back to back.
                             CountCase{1, 4, false, 20, 28}));

TEST(PeelStripLayout, NoFibersGiveEmptyLists) {
    Layer layer;
    layer.vertices.assign(3, Vector3(1.0f));
    layer.triangles.assign(3, 0u);
    BuildPeelLayer({}, {PeelLayer::Outer, 24, HALF_THICKNESS, HALF_THICKNESS},
                   {layer.vertices, layer.normals, layer.triangles, layer.uvs});
    EXPECT_TRUE(layer.vertices.empty());
    EXPECT_TRUE(layer.triangles.empty());
}

// -- Vertices ---------------------------------------------------------------------------------

TEST(PeelStripLayout, FiberRowsTakeTheEdgesTheLayerThicknessAndUnnormalisedSideNormals) {
    const auto fibers = StraightStrip(2);
    const PeelFiberStruct& f = fibers[1];
    const Vector3 n = f.normal, u = f.upOffset;
    const float ratio = 0.3f;
    const float frontThickness = 2.0f * HALF_THICKNESS * ratio;
    const float backThickness = 2.0f * HALF_THICKNESS * (1.0f - ratio);

    const Layer outer = Build(fibers, PeelLayer::Outer, 2, ratio);
    ExpectNear(outer.vertices[4], f.DownPosFront, "outer 4i");
    ExpectNear(outer.vertices[5], f.UpPosFront, "outer 4i+1");
    ExpectNear(outer.vertices[6], f.DownPosFront - n * frontThickness, "outer 4i+2");
    ExpectNear(outer.vertices[7], f.UpPosFront - n * frontThickness, "outer 4i+3");
    ExpectNear(outer.normals[4], n, "outer normal 4i");
    ExpectNear(outer.normals[5], n, "outer normal 4i+1");
    ExpectNear(outer.normals[6], -u, "outer normal 4i+2");
    ExpectNear(outer.normals[7], u, "outer normal 4i+3");
    EXPECT_NEAR(engine::Magnitude(outer.normals[7]), HALF_WIDTH, 1e-6f);

    const Layer inner = Build(fibers, PeelLayer::Inner, 2, ratio);
    ExpectNear(inner.vertices[4], f.DownPosBack, "inner 4i");
    ExpectNear(inner.vertices[5], f.UpPosBack, "inner 4i+1");
    ExpectNear(inner.vertices[6], f.DownPosBack + n * backThickness, "inner 4i+2");
    ExpectNear(inner.vertices[7], f.UpPosBack + n * backThickness, "inner 4i+3");
    ExpectNear(inner.normals[4], -n, "inner normal 4i");
    ExpectNear(inner.normals[6], -u, "inner normal 4i+2");
    ExpectNear(inner.normals[7], u, "inner normal 4i+3");

    for (const Layer* layer : {&outer, &inner}) {
        EXPECT_EQ(layer->uvs[4], f.uv_D);
        EXPECT_EQ(layer->uvs[5], f.uv_U);
        EXPECT_EQ(layer->uvs[6], f.uv_D);
        EXPECT_EQ(layer->uvs[7], f.uv_U);
    }
}

TEST(PeelStripLayout, CapsSweepHalfATurnBehindTheFirstFiberAndAheadOfTheLast) {
    const int a = 3; // k = 2 is the middle of the half turn
    const auto fibers = StraightStrip(4);
    const Layer outer = Build(fibers, PeelLayer::Outer, a);
    const int n = int(fibers.size());
    const Vector3 lift(0, HALF_THICKNESS, 0);
    const float ft = HALF_THICKNESS; // thickness ratio 0.5

    // Start cap: the middle rim point is straight behind fiber 0, the ends beside its edges.
    const Vector3 first = Centre(fibers.front());
    ExpectNear(outer.vertices[4 * n + 2], first + Vector3(-HALF_WIDTH, 0, 0) + lift,
               "start cap middle rim");
    ExpectNear(outer.vertices[4 * n + 3],
               first + Vector3(-HALF_WIDTH, 0, 0) + lift - Vector3(0, ft, 0),
               "start cap middle inner");
    EXPECT_GT(outer.vertices[4 * n].z, 0.0f) << "the first rim point is beside the up edge";
    EXPECT_LT(outer.vertices[4 * n + 4].z, 0.0f) << "the last rim point is beside the down edge";
    // End cap: the middle rim point is straight ahead of the last fiber.
    const Vector3 last = Centre(fibers.back());
    ExpectNear(outer.vertices[4 * n + 2 * a + 2], last + Vector3(HALF_WIDTH, 0, 0) + lift,
               "end cap middle rim");
    // Rim normals: the face normal, then the rim direction; texture coordinate uv_D.
    ExpectNear(outer.normals[4 * n + 2], Vector3(0, 1, 0), "rim normal");
    ExpectNear(outer.normals[4 * n + 3], Vector3(-HALF_WIDTH, 0, 0), "rim side normal");
    EXPECT_EQ(outer.uvs[4 * n + 3], fibers.front().uv_D);
}

TEST(PeelStripLayout, RotateAboutAxisTurnsByTheRightHandOfTheCrossProduct) {
    ExpectNear(RotateAboutAxis(Vector3(0, 0, 1), Vector3(0, 1, 0), 90.0f), Vector3(1, 0, 0),
               "90 about up");
    ExpectNear(RotateAboutAxis(Vector3(0, 0, 1), Vector3(0, 1, 0), -90.0f), Vector3(-1, 0, 0),
               "-90 about up");
    ExpectNear(RotateAboutAxis(Vector3(0, 2, 1), Vector3(0, 1, 0), 180.0f), Vector3(0, 2, -1),
               "along the axis kept");
}

// The outer layer's inner vertices (every second index from 2 in the rows, every odd one in
// the caps) lie on the inner layer's, whatever share of the thickness each layer has.
class LayersMeet : public ::testing::TestWithParam<float> {};

TEST_P(LayersMeet, InnerVerticesOfBothLayersCoincide) {
    std::vector<PeelFiberStruct> fibers;
    // A bent strip with tilted normals, so the test does not lean on one axis.
    fibers.push_back(Fiber(Vector3(0, 0, 0), engine::Normalized(Vector3(0, 1, 0.2f)),
                           Vector3(0, -0.01f, 0.05f)));
    fibers.push_back(Fiber(Vector3(0.1f, 0.02f, 0), engine::Normalized(Vector3(0.1f, 1, 0)),
                           Vector3(0, 0, 0.05f)));
    fibers.push_back(Fiber(Vector3(0.2f, 0.05f, 0.03f), engine::Normalized(Vector3(0.2f, 1, -0.1f)),
                           Vector3(0.01f, 0, 0.05f)));
    const float ratio = GetParam();
    const Layer outer = Build(fibers, PeelLayer::Outer, 5, ratio);
    const Layer inner = Build(fibers, PeelLayer::Inner, 5, ratio);
    const std::size_t rows = 4 * fibers.size();
    for (std::size_t i = 2; i < rows; i += 4) {
        ExpectNear(outer.vertices[i], inner.vertices[i], "row down inner");
        ExpectNear(outer.vertices[i + 1], inner.vertices[i + 1], "row up inner");
    }
    for (std::size_t i = rows + 1; i < outer.vertices.size(); i += 2)
        ExpectNear(outer.vertices[i], inner.vertices[i], "cap inner");
}

INSTANTIATE_TEST_SUITE_P(PeelStripLayout, LayersMeet,
                         ::testing::Values(0.0f, 0.3f, 0.5f, 0.8f, 1.0f));

// -- Triangles --------------------------------------------------------------------------------

TEST(PeelStripLayout, SegmentTrianglesComeFirstInTheirOrder) {
    const auto fibers = StraightStrip(3);
    const Layer outer = Build(fibers, PeelLayer::Outer, 1);
    const Layer inner = Build(fibers, PeelLayer::Inner, 1);
    // The second segment (p = 4, q = 8) starts after the first's 18 indices.
    const std::vector<std::uint32_t> outerSegment = {4,  5, 8, 8, 5, 9, 10, 6, 4,
                                                     10, 4, 8, 9, 5, 7, 9,  7, 11};
    const std::vector<std::uint32_t> innerSegment = {4, 8,  5, 5, 8, 9, 6, 10, 4,
                                                     4, 10, 8, 5, 9, 7, 7, 9,  11};
    EXPECT_EQ(
        std::vector<std::uint32_t>(outer.triangles.begin() + 18, outer.triangles.begin() + 36),
        outerSegment);
    EXPECT_EQ(
        std::vector<std::uint32_t>(inner.triangles.begin() + 18, inner.triangles.begin() + 36),
        innerSegment);
    // With a = 1 each cap is one rim pair and the closing pair. n = 3: start pair (12, 13),
    // end cap centre 8, previous pair (9, 11), pair (14, 15), closing (8, 10).
    const std::vector<std::uint32_t> outerCaps = {1,  0, 12, 3,  1,  13, 1,  12, 13, 13,
                                                  12, 2, 12, 0,  2,  8,  9,  14, 9,  11,
                                                  15, 9, 15, 14, 14, 15, 10, 14, 10, 8};
    EXPECT_EQ(std::vector<std::uint32_t>(outer.triangles.begin() + 36, outer.triangles.end()),
              outerCaps);
}

// Every face of a straight strip faces out of the layer: broad faces along the layer's side
// of the normal, side walls and cap walls away from the centre line. Front faces wind
// clockwise as seen by the viewer in the engine's left-handed world, which makes
// (b − a) × (c − a) point at the viewer.
class LayerWinding : public ::testing::TestWithParam<PeelLayer> {};

TEST_P(LayerWinding, EveryFaceFacesOutOfTheLayer) {
    const auto fibers = StraightStrip(5);
    const PeelLayer which = GetParam();
    const Layer layer = Build(fibers, which, 6);
    const float broadY = which == PeelLayer::Outer ? HALF_THICKNESS : -HALF_THICKNESS;
    const float xEnd = Centre(fibers.back()).x;
    int checked = 0;
    for (std::size_t t = 0; t < layer.triangles.size(); t += 3) {
        const Vector3 a = layer.vertices[layer.triangles[t]];
        const Vector3 b = layer.vertices[layer.triangles[t + 1]];
        const Vector3 c = layer.vertices[layer.triangles[t + 2]];
        const Vector3 face = engine::Cross(b - a, c - a);
        if (engine::SqrMagnitude(face) < 1e-14f) continue; // degenerate sliver of the cap fan
        const Vector3 centroid = (a + b + c) / 3.0f;
        const bool broad = std::abs(a.y - broadY) < 1e-6f && std::abs(b.y - broadY) < 1e-6f &&
                           std::abs(c.y - broadY) < 1e-6f;
        Vector3 outward;
        if (broad) {
            outward = Vector3(0, broadY, 0);
        } else {
            // From the nearest point of the centre segment (the caps' centres at its ends).
            const float x = std::clamp(centroid.x, 0.0f, xEnd);
            outward = Vector3(centroid.x - x, 0, centroid.z);
        }
        EXPECT_GT(engine::Dot(face, outward), 0.0f) << "triangle " << t / 3;
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

INSTANTIATE_TEST_SUITE_P(PeelStripLayout, LayerWinding,
                         ::testing::Values(PeelLayer::Outer, PeelLayer::Inner));

} // namespace
