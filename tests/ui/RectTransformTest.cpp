// Layout of rect transforms: anchors, pivots and sizes at several screen sizes, nesting,
// rotation about the pivot, and the Transform's local position kept as a mirror.
#include "UiTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Rotation.h"

#include <array>

namespace uitest {
namespace {

// Expected corners are written in pixels of this size; dividing by it turns them into fractions
// that can be compared on other screens.
constexpr Vector2 REFERENCE{1080.0f, 1920.0f};

struct LayoutCase {
    const char* name;
    // An element's size is the span between its anchors plus sizeDelta, and position moves its
    // pivot away from the anchors. For top_left_badge the anchor is (0, 1920), the pivot lands at
    // (40, 1860), and as the pivot is the top-left corner the rect reaches down to y 1760.
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vector2 expectedMin, expectedMax; // screen pixels at the reference resolution
};

// clang-format off
const LayoutCase LAYOUT_CASES[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
    {"top_left_badge", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {200, 100}, {40, 1760}, {240, 1860}},
    {"bottom_right", {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {300, 50}, {770, 20}, {1070, 70}},
    {"stretch_with_insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100}, {1030, 1820}},
    {"top_bar_stretched", {0, 1}, {1, 1}, {0.5f, 1}, {0, -400}, {-80, 36}, {40, 1484}, {1040, 1520}},
    {"pivot_offsets_position", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {100, 0}, {200, 100}, {440, 960}, {640, 1060}},
};
// clang-format on

struct Screen2 {
    int width, height;
};

class AnchoredLayoutTest : public UiTest,
                           public ::testing::WithParamInterface<std::tuple<LayoutCase, Screen2>> {};

// The screens share the reference's 9:16 shape, so the scale is the same on both axes and an
// element keeps its relative place. A screen of another shape would need other expected values.
TEST_P(AnchoredLayoutTest, LandsAtTheSameRelativePlace) {
    const auto& [c, screen] = GetParam();
    Screen::Set(screen.width, screen.height);
    Canvas* canvas = MakeCanvas();
    // MakeElement takes a single anchor point, so stretched cases get their anchorMax, and their
    // pivot, afterwards.
    RectTransform* rt = MakeElement("e", canvas->transform(), c.anchorMin, c.position, c.sizeDelta);
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    // Set again once anchors and pivot are final, so that the position is read against those and
    // not against the ones used at creation.
    rt->SetAnchoredPosition(c.position);

    const Vector2 size{float(screen.width), float(screen.height)};
    const std::array<Vector2, 4> corners = rt->GetScreenCorners();
    // Corners run from bottom-left through top-left and top-right to bottom-right, so 0 and 2 are
    // the minimum and maximum of an unrotated rect.
    const Vector2 min = corners[0] / size, max = corners[2] / size;
    EXPECT_NEAR(min.x, c.expectedMin.x / REFERENCE.x, 1e-5f);
    EXPECT_NEAR(min.y, c.expectedMin.y / REFERENCE.y, 1e-5f);
    EXPECT_NEAR(max.x, c.expectedMax.x / REFERENCE.x, 1e-5f);
    EXPECT_NEAR(max.y, c.expectedMax.y / REFERENCE.y, 1e-5f);
    // Canvas units do not depend on the screen.
    EXPECT_NEAR(rt->rect().width, c.expectedMax.x - c.expectedMin.x, 1e-3f);
    // A 100-unit height covers about 67 pixels at 720x1280, yet rect() must still say 100.
    EXPECT_NEAR(rt->rect().height, c.expectedMax.y - c.expectedMin.y, 1e-3f);
}

// Combines every layout with every screen, 6 x 3 = 18 tests.
INSTANTIATE_TEST_SUITE_P(Cases, AnchoredLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(LAYOUT_CASES),
                                            ::testing::Values(Screen2{1080, 1920},
                                                              Screen2{720, 1280},
                                                              Screen2{1440, 2560})),
                         [](const auto& p) {
                             // The width alone keeps the names unique, because no two of the
                             // screens share one. A second screen of the same width would need its
                             // height in the name.
                             const Screen2 s = std::get<1>(p.param);
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::to_string(s.width);
                         });

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheirParentsRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeElement("panel", canvas->transform(), {0, 0}, {0, 0}, {-100, -200});
    panel->anchorMax = {1, 1}; // 980 x 1720, inset 50 / 100
    RectTransform* corner = MakeElement("corner", panel->transform(), {1, 1}, {0, 0}, {50, 50});
    corner->pivot = {1, 1};
    RectTransform* fill = MakeElement("fill", panel->transform(), {0, 0}, {0, 0}, {0, 0});
    fill->anchorMax = {0.5f, 1.0f}; // left half of the panel

    // The panel covers 50..1030 x 100..1820. The corner element's anchor and pivot are both
    // top-right, so it touches the panel's own corner.
    EXPECT_EQ(corner->GetScreenCorners()[2], Vector2(1030, 1820));
    EXPECT_EQ(corner->GetScreenCorners()[0], Vector2(980, 1770));
    EXPECT_EQ(fill->GetScreenCorners()[0], Vector2(50, 100));
    // Half of the panel's 980 units is 490, so the right edge is at 50 + 490 = 540.
    EXPECT_EQ(fill->GetScreenCorners()[2], Vector2(540, 1820));

    // The parent's rect changes: children follow at once, anchored positions unchanged.
    panel->sizeDelta = {-300, -200};
    // The panel is now 1080 - 300 = 780 wide and covers 150..930. Nothing rebuilds the canvas in
    // between, so the corners have to be worked out from current values when asked for.
    EXPECT_EQ(corner->GetScreenCorners()[2], Vector2(930, 1820));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeElement("e", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    // With the pivot at the bottom-left corner, that corner sits on the canvas centre (540, 960)
    // and is the point that rotation and scale leave in place.
    rt->pivot = {0, 0};
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    rt->transform()->SetLocalScale({2, 2, 1});

    const std::array<Vector2, 4> c = rt->GetScreenCorners();
    EXPECT_NEAR(c[0].x, 540.0f, 1e-3f); // the pivot stays put
    EXPECT_NEAR(c[0].y, 960.0f, 1e-3f);
    EXPECT_NEAR(c[3].x, 540.0f, 1e-3f); // local +x now points up, twice as long
    EXPECT_NEAR(c[3].y, 1160.0f, 1e-3f);
    // The 50-unit height now points left and is doubled to 100, so the element covers 440..540 x
    // 960..1160. The first point is inside it; the second is to the right of the pivot, where the
    // element would lie without the turn.
    EXPECT_TRUE(rt->ContainsScreenPoint({500, 1100}));
    EXPECT_FALSE(rt->ContainsScreenPoint({560, 1100}));
}

TEST_F(RectTransformTest, TransformMirrorsTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeElement("badge", canvas->transform(), {0, 1}, {40, -60}, {200, 100});
    rt->pivot = {0, 1};
    // The pivot changed after creation, so the position is given once more before the mirror is
    // read.
    rt->SetAnchoredPosition({40, -60});
    // The canvas is 1080 x 1920 around its centre, so the top-left anchor is at (-540, 960).
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(-500, 900, 0));

    // A tween of the local position moves the element; the anchored position follows.
    rt->transform()->SetLocalPosition({-520, 880, 5});
    // The local position minus the anchor: -520 + 540 = 20 and 880 - 960 = -80.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(20, -80));
    EXPECT_EQ(rt->GetScreenCorners()[1], Vector2(20, 1840));
    // The walk must not put back the position from before the tween.
    canvas->BuildDrawList();
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(-520, 880, 5)); // z is left alone

    // A smaller screen keeps the anchored position; the walk rewrites the local position.
    Screen::Set(1080, 1280);
    // Matching the width alone keeps the scale at 1080 / 1080 = 1, so the canvas is 1280 units
    // high. With the height taking part, the scale would drop and the numbers below would not
    // hold.
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.0f; // scale 1: a shorter canvas
    canvas->BuildDrawList();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(20, -80));
    // The top-left anchor is now at (-540, 640), and 640 - 80 = 560. The z value survives this
    // rewrite as well.
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(-520, 560, 5));
}

// World positions under a canvas equal screen pixels: the canvas transform sits at the middle of
// the screen, 720 / 2 and 1280 / 2, and carries the scale 720 / 1080 = 2/3.
TEST_F(RectTransformTest, CanvasTransformPutsElementsAtScreenPixels) {
    Screen::Set(720, 1280);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeElement("e", canvas->transform(), {1, 0}, {-100, 200}, {10, 10});
    canvas->BuildDrawList();
    EXPECT_EQ(canvas->transform()->position(), Vector3(360, 640, 0));
    EXPECT_NEAR(canvas->transform()->lossyScale().x, 2.0f / 3.0f, 1e-6f);
    const Vector3 world = rt->transform()->position();
    EXPECT_NEAR(world.x, rt->screenPosition().x, 1e-3f);
    EXPECT_NEAR(world.y, rt->screenPosition().y, 1e-3f);
    // The anchor is the right edge at 720, and 100 units to its left are 66.7 pixels, giving about
    // 653.3.
    EXPECT_NEAR(world.x, 720.0f - 100.0f * 2.0f / 3.0f, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsSetTheEdgesOfAStretchedRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeElement("e", canvas->transform(), {0, 0}, {0, 0}, {0, 0});
    rt->anchorMax = {1, 1};
    // An off-centre pivot makes the test stricter: moving one edge changes size and position
    // together, and in unequal parts for the two axes.
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Setting the upper offset must leave the lower edge where the previous call put it.
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(rt->GetScreenCorners()[0], Vector2(10, 20));
    // The upper corner is (1080 - 30, 1920 - 40).
    EXPECT_EQ(rt->GetScreenCorners()[2], Vector2(1050, 1880));

    // The anchors still span 1080 units, so a width of 500 needs a sizeDelta of 500 - 1080 = -580
    // and not 500.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->rect().width, 500.0f);
}

struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

using CanvasScalerTest = UiTest;

// The blend is a weighted geometric mean of the width and height ratios. For 1080x2400 these are 1
// and 1.25, so a match of 0.5 gives sqrt(1.25), about 1.118, where a plain average would give
// 1.125.
TEST_F(CanvasScalerTest, MatchesWidthHeightOrABlendInLogSpace) {
    // clang-format off
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},   {{720, 1280}, 0.0f, 2.0f / 3.0f}, {{720, 1280}, 1.0f, 2.0f / 3.0f},
        {{1080, 2400}, 0.0f, 1.0f},   {{1080, 2400}, 1.0f, 1.25f},      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{540, 1920}, 0.5f, std::sqrt(0.5f)},
    };
    // clang-format on
    CanvasScaler& scaler = *MakeCanvas()->GetComponent<CanvasScaler>();
    for (const ScaleCase& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        // ScaleFor takes the screen size as an argument, so the cases run without changing the
        // current screen.
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 3.0f;
    // In this mode the screen size has no influence and scaleFactor is returned as it is.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({720, 1280}), 3.0f);
    EXPECT_FLOAT_EQ(scaler.GetComponent<Canvas>()->scaleFactor(), 3.0f);
}

using RectTransformHierarchyTest = UiTest;

TEST_F(RectTransformHierarchyTest, ALocalPositionSetOnACopyIsKept) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeElement("bar", canvas->transform(), {0.5f, 0.5f}, {0, 100}, {640, 36});
    RectTransform* marker = MakeElement("marker", bar->transform(), {0.5f, 0.5f}, {0, 0}, {20, 20});
    GameObject* copy = Instantiate(marker->gameObject(), bar->transform());
    // Set straight after copying, before a walk has laid out the copy. The walk below must take
    // this value over and not restore the marker's own position. It is -320 + 160 = -160 from the
    // bar's centre, so pixel 540 - 160 = 380.
    copy->transform()->SetLocalPosition({-320 + 640 * 0.25f, 0, 0}); // the first of four zones
    canvas->BuildDrawList();
    EXPECT_EQ(copy->GetComponent<RectTransform>()->screenPosition(), Vector2(380, 1060));
    EXPECT_EQ(copy->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-160, 0));
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(-160, 0, 0));
    // Moving the copy must not touch the element it was made from.
    EXPECT_EQ(marker->screenPosition(), Vector2(540, 1060));
}

TEST_F(RectTransformHierarchyTest, ReparentingKeepsTheScreenPlaceOrTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeElement("left", canvas->transform(), {0, 0.5f}, {200, 0}, {300, 300});
    RectTransform* right =
        MakeElement("right", canvas->transform(), {1, 0.5f}, {-200, 0}, {200, 400});
    RectTransform* icon = MakeElement("icon", left->transform(), {0, 0}, {10, 20}, {50, 50});
    const Vector2 before = icon->screenPosition();

    // The icon's pivot is at (60, 830), from the left panel's corner (50, 810) plus (10, 20).
    icon->transform()->SetParent(right->transform()); // keeps its world (screen) place
    EXPECT_EQ(icon->screenPosition(), before);
    canvas->BuildDrawList();
    // Checked again after the walk, which would move the icon if reparenting had left the old
    // anchored position in place.
    EXPECT_EQ(icon->screenPosition(), before);
    // The right panel's bottom-left corner is (780, 760), so the anchored position becomes (60 -
    // 780, 830 - 760) = (-720, 70).
    EXPECT_EQ(icon->anchoredPosition(), before - right->GetScreenCorners()[0]);

    icon->transform()->SetParent(left->transform(), false); // keeps its local values
    // The icon came back with (-720, 70), so it gets its first position again before the second
    // move.
    icon->SetAnchoredPosition({10, 20});
    icon->transform()->SetParent(right->transform(), false);
    EXPECT_EQ(icon->anchoredPosition(), Vector2(10, 20));
    // Here the place on screen changes instead, to (780 + 10, 760 + 20) = (790, 780).
    EXPECT_EQ(icon->screenPosition(), right->GetScreenCorners()[0] + Vector2(10, 20));
}

} // namespace
} // namespace uitest
