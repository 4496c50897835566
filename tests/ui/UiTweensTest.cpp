// Interface tweens: anchored position and colour alpha reach their ends, a local-position
// tween of the Transform moves the element too, and killing the element's object stops them.
#include "engine/ui/UiTweens.h"

#include "UiTestSupport.h"
#include "engine/tween/Tween.h"

namespace uitest {
namespace {

// Drives tweens on one UI element that carries a rect and an image, and reads the results back
// after stepping frames. The constructor rebuilds canvas, element and image for each test, so a
// tween begins from x = -200 and an opaque colour.
class UiTweensTest : public UiTest {
protected:
    UiTweensTest() {
        canvas_ = MakeCanvas();
        rect_ = MakeElement("badge", canvas_->transform(), {0, 1}, {-200, -60}, {200, 100});
        image_ = rect_->gameObject()->AddComponent<Image>();
    }

    Canvas* canvas_ = nullptr;
    RectTransform* rect_ = nullptr;
    Image* image_ = nullptr;
};

TEST_F(UiTweensTest, AnchoredPositionAndAlphaReachTheirEnds) {
    UiTween::AnchorPos(rect_, {40, -60}, 0.5f);
    UiTween::Fade(image_, 0.0f, 0.5f);
    Step(15);
    // x goes from -200 to 40, so half of the 240 units gives -80.
    EXPECT_NEAR(rect_->anchoredPosition().x, -80.0f, 1.0f); // halfway, linear
    EXPECT_NEAR(image_->color.a, 0.5f, 0.02f);
    Step(20);
    // 35 steps overrun the 0.5 s, so the end must be hit exactly and not passed.
    EXPECT_EQ(rect_->anchoredPosition(), Vector2(40, -60));
    EXPECT_EQ(image_->color.a, 0.0f);
    EXPECT_EQ(image_->color.r, 1.0f);
}

TEST_F(UiTweensTest, ALocalPositionTweenMovesTheElement) {
    const Vector3 start = rect_->transform()->localPosition();
    Tween::MoveLocal(rect_->transform(), start + Vector3(240, 0, 0), 0.5f);
    Step(40);
    // The tween adds an offset to the starting local position: -200 + 240 = 40.
    EXPECT_NEAR(rect_->anchoredPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(rect_->screenPosition().x, 40.0f, 1e-3f);
}

TEST_F(UiTweensTest, KillingTheElementsObjectStopsItsTweens) {
    UiTween::AnchorPos(rect_, {40, -60}, 0.5f);
    UiTween::ColorTo(image_, {0, 0, 0, 1}, 0.5f);
    Step(3);
    EXPECT_TRUE(Tween::IsTweening(rect_->gameObject()));
    Tween::Kill(rect_->gameObject());
    const Vector2 stopped = rect_->anchoredPosition();
    Step(40);
    EXPECT_EQ(rect_->anchoredPosition(), stopped);
    // About a tenth of the change to black had run; without the kill, red would now be 0.
    EXPECT_GT(image_->color.r, 0.5f);
    EXPECT_FALSE(UiTween::AnchorPos(nullptr, {0, 0}, 1.0f).IsActive());
}

} // namespace
} // namespace uitest
