/*
 * Turns the screen size into a canvas scale according to the mode, with 1 as the fallback for
 * sizes or factors that aren't positive.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Scalar.h"

#include <cmath>

namespace engine {

PP_DEFINE_TYPE(CanvasScaler)

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field<&CanvasScaler::uiScaleMode>("uiScaleMode")
        .Field<&CanvasScaler::referenceResolution>("referenceResolution")
        .Field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight")
        .Field<&CanvasScaler::scaleFactor>("scaleFactor");
}

float CanvasScaler::ScaleFor(const Vector2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blending logs treats doubling and halving as equal and opposite: width ratio 2 and height
    // ratio 0.5 at a match of 0.5 give scale 1, where a plain average would give 1.25.
    const float logWidth = std::log(screen.x / referenceResolution.x);
    const float logHeight = std::log(screen.y / referenceResolution.y);
    return std::exp(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

} // namespace engine
