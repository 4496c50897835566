// Image geometry: slicing, and filled images covering the right share of their rect for every
// fill method, measured by the area and extent of the triangles they produce.
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Sums the triangles' areas and checks their winding on the way, so the tests that measure area
// also verify orientation. Overlapping triangles count twice, which makes an overlap show as too
// large a sum. An empty part gives 0.
float Area(const UiMeshPart& part) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const Vector2 a = part.vertices[part.indices[i]].position;
        const Vector2 b = part.vertices[part.indices[i + 1]].position;
        const Vector2 c = part.vertices[part.indices[i + 2]].position;
        // Twice the signed area, negative for clockwise with y pointing up. For (0,0), (0,10),
        // (10,0) it is 0 * 0 - 10 * 10 = -100, an area of 50. The small tolerance lets degenerate
        // triangles through.
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_LE(cross, 1e-3f) << "triangle " << i / 3 << " winds counter-clockwise";
        area += std::abs(cross) * 0.5f;
    }
    return area;
}

Rect Extent(const UiMeshPart& part) {
    // The limits start inverted so that the first vertex replaces both. Without vertices the
    // result stays inverted and is no usable rect.
    Vector2 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : part.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return Rect::MinMax(lo, hi);
}

struct FillCase {
    const char* name;
    // The second value picks the starting side: 0 is left and 1 right for Horizontal, 0 bottom and
    // 1 top for Vertical, while Radial360 starts at the bottom for 0 and at the top for 2.
    FillSettings fill;
    // Radial cases stop at multiples of 45 degrees, where the share of the angle equals the share
    // of the area. An eighth turn is the triangle between centre, bottom middle and bottom-left
    // corner: 0.5 * 0.5 / 2 = 0.125. Other angles would need their own fraction.
    float areaFraction;
    Rect extent; // normalised
};

class FilledImageTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledImageTest, CoversItsShareOfTheRect) {
    const FillCase& c = GetParam();
    // A wide rect: radial fills turn in normalised space, so shares hold for any shape.
    const Rect rect{10, 20, 300, 100};
    UiMeshPart part;
    AddFilledQuads({{rect, {0, 0, 1, 1}}}, rect, c.fill, Color::White(), part);

    EXPECT_NEAR(Area(part), c.areaFraction * rect.width * rect.height, 1.0f);
    const Rect e = Extent(part);
    // For vertical_top_30 the extent {0, 0.7, 1, 0.3} becomes y = 20 + 0.7 * 100 = 90 with height
    // 30. The rect's offset from the origin exposes code that forgets to add it.
    const Rect expected{rect.x + c.extent.x * rect.width, rect.y + c.extent.y * rect.height,
                        c.extent.width * rect.width, c.extent.height * rect.height};
    // Area alone cannot tell the left half from the right one; the edges can.
    EXPECT_NEAR(e.xMin(), expected.xMin(), 1e-3f);
    EXPECT_NEAR(e.yMin(), expected.yMin(), 1e-3f);
    EXPECT_NEAR(e.xMax(), expected.xMax(), 1e-3f);
    EXPECT_NEAR(e.yMax(), expected.yMax(), 1e-3f);
    // Texture coordinates follow the positions (a plain quad maps the rect onto the unit square).
    for (const UiVertex& v : part.vertices) {
        EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-5f);
        EXPECT_NEAR(v.uv.y, (v.position.y - rect.y) / rect.height, 1e-5f);
    }
}

using M = FillMethod;
// clang-format off
const FillCase FILL_CASES[] = {
    {"horizontal_left_half", {M::Horizontal, 0, 0.5f, true}, 0.5f, {0, 0, 0.5f, 1}},
    {"horizontal_right_quarter", {M::Horizontal, 1, 0.25f, true}, 0.25f, {0.75f, 0, 0.25f, 1}},
    {"vertical_bottom_half", {M::Vertical, 0, 0.5f, true}, 0.5f, {0, 0, 1, 0.5f}},
    {"vertical_top_30", {M::Vertical, 1, 0.3f, true}, 0.3f, {0, 0.7f, 1, 0.3f}},
    {"radial360_quarter_clockwise", {M::Radial360, 0, 0.25f, true}, 0.25f, {0, 0, 0.5f, 0.5f}},
    {"radial360_quarter_counter", {M::Radial360, 0, 0.25f, false}, 0.25f, {0.5f, 0, 0.5f, 0.5f}},
    {"radial360_eighth", {M::Radial360, 0, 0.125f, true}, 0.125f, {0, 0, 0.5f, 0.5f}},
    {"radial360_half_from_top", {M::Radial360, 2, 0.5f, true}, 0.5f, {0.5f, 0, 0.5f, 1}},
    {"radial360_three_quarters", {M::Radial360, 0, 0.75f, true}, 0.75f, {0, 0, 1, 1}},
    {"radial180_half", {M::Radial180, 0, 0.5f, true}, 0.5f, {0, 0, 0.5f, 1}},
    {"radial90_half", {M::Radial90, 0, 0.5f, true}, 0.5f, {0, 0, 1, 1}},
    {"full", {M::Radial360, 0, 1.0f, true}, 1.0f, {0, 0, 1, 1}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FilledImageTest, ::testing::ValuesIn(FILL_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FilledImage, EmptyFillDrawsNothing) {
    UiMeshPart part;
    const Rect rect{0, 0, 10, 10};
    AddFilledQuads({{rect, {0, 0, 1, 1}}}, rect, {M::Horizontal, 0, 0.0f, true}, Color::White(),
                   part);
    // Appends to the same part as the call before, so the one check below covers both. An amount
    // under zero has to act like zero.
    AddFilledQuads({{rect, {0, 0, 1, 1}}}, rect, {M::Radial360, 0, -1.0f, true}, Color::White(),
                   part);
    EXPECT_TRUE(part.indices.empty());
}

TEST(SlicedImage, KeepsBordersAndStretchesTheMiddle) {
    std::vector<ImageQuad> quads;
    // Borders run left, bottom, right, top, in position and texture units alike. The quads come
    // row by row from the bottom, left to right, so 0, 4 and 8 lie on the diagonal.
    SliceQuads({0, 0, 200, 100}, {0, 0, 1, 1}, Vector4(20, 10, 30, 40),
               Vector4(0.2f, 0.1f, 0.3f, 0.4f), quads);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].position, Rect(0, 0, 20, 10)); // bottom-left corner at its border size
    EXPECT_EQ(quads[0].uv, Rect::MinMax({0, 0}, {0.2f, 0.1f}));
    // 200 - 20 - 30 = 150 wide and 100 - 10 - 40 = 50 high.
    EXPECT_EQ(quads[4].position, Rect(20, 10, 150, 50)); // the middle takes the rest
    EXPECT_EQ(quads[8].position, Rect(170, 60, 30, 40)); // top-right
    EXPECT_EQ(quads[8].uv, Rect::MinMax({0.7f, 0.6f}, {1, 1}));

    UiMeshPart part;
    AddQuads(quads, Color::White(), part);
    EXPECT_NEAR(Area(part), 200.0f * 100.0f, 1e-2f);
}

TEST(SlicedImage, BordersWiderThanTheRectShrinkUntilTheyMeet) {
    std::vector<ImageQuad> quads;
    // The borders want 30 + 30 = 60 of a width of 40, so both shrink by 40/60 to 20. Slices left
    // without width or height are dropped.
    SliceQuads({0, 0, 40, 100}, {0, 0, 1, 1}, Vector4(30, 0, 30, 0), Vector4(0.5f, 0, 0.5f, 0),
               quads);
    ASSERT_EQ(quads.size(), 2u); // no middle column, no bottom or top row
    EXPECT_EQ(quads[0].position, Rect(0, 0, 20, 100));
    EXPECT_EQ(quads[1].position, Rect(20, 0, 20, 100));
}

TEST(SlicedImage, FillCutsAcrossTheSlices) {
    std::vector<ImageQuad> quads;
    const Rect rect{0, 0, 640, 36};
    SliceQuads(rect, {0, 0, 1, 1}, Vector4(18), Vector4(0.45f), quads);
    UiMeshPart part;
    AddFilledQuads(quads, rect, {M::Horizontal, 0, 0.5f, true}, Color::White(), part);
    EXPECT_NEAR(Area(part), 320.0f * 36.0f, 0.1f);
    // The fill is measured over the whole rect, not slice by slice. Halving every slice would give
    // the same area, but would reach into the right border at 622 + 9 = 631, so this check is the
    // one that tells them apart.
    EXPECT_NEAR(Extent(part).xMax(), 320.0f, 1e-3f);
}

} // namespace
} // namespace engine
