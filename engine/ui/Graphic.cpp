/*
 * Keeps a graphic's run-time tint as two independent fades, one for colour and one for alpha. The
 * CrossFade methods set a fade's end points, Update advances both clocks, and tint() combines
 * their values whenever it is asked. The authored colour is not touched here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/VectorOps.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHierarchy.h"

#include <algorithm>

namespace engine {

PP_DEFINE_TYPE(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field<&Graphic::color>("color").Field<&Graphic::raycastTarget>("raycastTarget");
}

Color Graphic::Fade::Value() const {
    // Tested before the division, so a zero duration yields the target at once instead of 0 / 0.
    if (elapsed >= duration) return to;
    return Lerp(from, to, elapsed / duration);
}

void Graphic::Fade::Start(const Color& current, const Color& target, float seconds) {
    from = current;
    to = target;
    duration = std::max(seconds, 0.0f);
    elapsed = 0.0f;
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
    // Starts from the value shown now, so interrupting a running fade causes no jump.
    colorFade_.Start(colorFade_.Value(), target, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    alphaFade_.Start(alphaFade_.Value(), Color(1, 1, 1, alpha), duration);
}

Color Graphic::tint() const {
    Color c = colorFade_.Value();
    c.a *= alphaFade_.Value().a;
    return c;
}

void Graphic::Update() {
    const float dt = Time::unscaledDeltaTime();
    // Held at the duration, so a finished fade stays on its target and its clock stops growing.
    colorFade_.elapsed = std::min(colorFade_.elapsed + dt, colorFade_.duration);
    alphaFade_.elapsed = std::min(alphaFade_.elapsed + dt, alphaFade_.duration);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return CanvasAbove(*transform());
}

} // namespace engine
