/*
 * Wraps Tween::To with a getter and a setter for one property. The component is passed as the
 * tween's target and also captured as a raw pointer, so it must outlive the tween's last update.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle UiTween::AnchorPos(RectTransform* rect, const Vector2& to, float duration) {
    if (!rect) return {};
    return Tween::To<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](const Vector2& p) { rect->SetAnchoredPosition(p); }, to, duration);
}

// Writes alpha alone, so red, green and blue may change meanwhile.
TweenHandle UiTween::Fade(Graphic* graphic, float toAlpha, float duration) {
    if (!graphic) return {};
    return Tween::To<float>(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](const float& a) { graphic->color.a = a; }, toAlpha, duration);
}

TweenHandle UiTween::ColorTo(Graphic* graphic, const Color& to, float duration) {
    if (!graphic) return {};
    return Tween::To<Color>(
        graphic, [graphic] { return graphic->color; },
        [graphic](const Color& c) { graphic->color = c; }, to, duration);
}

} // namespace engine
