// Tweens of interface properties, built on Tween::To: an element's anchored position and a
// graphic's colour or alpha. Each is bound to the component it animates, so Tween::Kill on
// the element's object cancels it; a null component gives an empty handle.
//
//   UiTween::AnchorPos(badge, {40, -60}, 0.5f).SetEase(Ease::OutCubic);
//   UiTween::Fade(tutorialText, 0.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
#pragma once

#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Graphic;
class RectTransform;

class UiTween {
public:
    static TweenHandle AnchorPos(RectTransform* rect, const Vector2& to, float duration);
    // The graphic's colour alpha (not its transition tint).
    static TweenHandle Fade(Graphic* graphic, float toAlpha, float duration);
    static TweenHandle ColorTo(Graphic* graphic, const Color& to, float duration);
};

} // namespace engine
