// The safe area: an element with SafeArea covers the screen less its safe insets, and what is
// anchored to its top-left corner stays inside it on every screen, whatever the insets.
#include "engine/ui/SafeArea.h"

#include "UiTestSupport.h"

namespace uitest {
namespace {

// Drives the safe area through the global Screen state and reads the result back in screen pixels
// or as anchors. Each badge case sets a screen and its insets, builds a fresh canvas, steps a
// frame so the area takes up its anchors, then moves the badge and steps again. The fixture resets
// Screen so a size or inset set here does not reach later tests.
class SafeAreaTest : public UiTest {
protected:
    ~SafeAreaTest() override { Screen::Reset(); }
};

// Insets are given as left, bottom, right, top. Negatives become 0, and the right and top sides
// give way: on a 200 pixel height with 10 at the bottom, 300 becomes 200 - 10 - 1 = 189.
TEST(ScreenInsetsTest, InsetsAreFittedToTheScreen) {
    Screen::Set(100, 200);
    Screen::SetSafeInsets({-5, 10, 150, 300});
    const Screen::Insets fitted = Screen::safeInsets();
    EXPECT_EQ(fitted.left, 0);
    EXPECT_EQ(fitted.right, 99) << "a pixel is left across";
    EXPECT_EQ(fitted.bottom, 10);
    EXPECT_EQ(fitted.top, 189);
    Screen::Reset();
    EXPECT_EQ(Screen::safeInsets(), Screen::Insets{});
}

TEST_F(SafeAreaTest, ABadgeInTheTopLeftCornerStaysInsideOnEveryScreen) {
    struct Case {
        int width, height;
        Screen::Insets insets;
    };
    const Case cases[] = {
        {1080, 1920, {}},
        {1080, 2340, {}},
        {540, 960, {}},
        {1080, 2340, {0, 0, 0, 132}},
        {1170, 2532, {0, 102, 0, 141}},
        {2340, 1080, {132, 0, 132, 0}},
        {1440, 3200, {30, 0, 30, 110}},
        {720, 1280, {0, 0, 0, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " top inset " << c.insets.top);
        Screen::Set(c.width, c.height);
        Screen::SetSafeInsets(c.insets);
        Canvas* canvas = MakeCanvas();
        RectTransform* safe = MakeElement("safe", canvas->transform(), {0, 0}, {0, 0}, {0, 0});
        // A top-left pivot makes the children's local positions count from that corner, which the
        // badge's later move relies on.
        safe->pivot = {0, 1};
        safe->gameObject()->AddComponent<SafeArea>();
        RectTransform* badge =
            MakeElement("badge", safe->transform(), {0, 1}, {-400, -60}, {220, 110});
        badge->pivot = {0, 1};
        Step();
        // The badge's slide ends at a local position from the safe area's top-left corner.
        badge->transform()->SetLocalPosition(Vector3(40, -60, 0));
        Step();
        const float scale = canvas->scaleFactor();
        const auto corners = badge->GetScreenCorners();
        const float left = float(c.insets.left), top = float(c.height - c.insets.top);
        // Corner 1 is the top left and y grows upwards. At 1080x2340 the scale is 2340 / 1920 =
        // 1.21875, so 40 units are 48.75 pixels.
        EXPECT_NEAR(corners[1].x, left + 40 * scale, 0.5f) << "40 units from the safe left edge";
        EXPECT_NEAR(corners[1].y, top - 60 * scale, 0.5f) << "60 units under the safe top edge";
        for (const Vector2& p : corners) {
            EXPECT_GE(p.x, left);
            EXPECT_LE(p.x, float(c.width - c.insets.right));
            EXPECT_GE(p.y, float(c.insets.bottom));
            EXPECT_LE(p.y, top);
        }
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(SafeAreaTest, TheAreaFollowsAResize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* safe = MakeElement("safe", canvas->transform(), {0, 0}, {0, 0}, {0, 0});
    safe->gameObject()->AddComponent<SafeArea>();
    Step();
    EXPECT_EQ(safe->anchorMin, Vector2(0, 0));
    EXPECT_EQ(safe->anchorMax, Vector2(1, 1));
    Screen::Set(1000, 2000);
    Screen::SetSafeInsets({0, 100, 0, 200});
    Step();
    // Anchors are fractions of the screen: 100 / 2000 = 0.05 from below, and 1 - 200 / 2000 = 0.9
    // at the top.
    EXPECT_EQ(safe->anchorMin, Vector2(0, 0.05f));
    EXPECT_EQ(safe->anchorMax, Vector2(1, 0.9f));
}

} // namespace
} // namespace uitest
