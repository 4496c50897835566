// CanvasScaler: how many screen pixels a canvas unit is. With ScaleWithScreenSize the canvas
// keeps its reference resolution in canvas units, matched to the screen's width (0), height
// (1) or a blend between them in log space:
//   scale = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight))
// With ConstantPixelSize the scale is `scaleFactor`.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class CanvasScaler final : public Component {
    PP_COMPONENT(CanvasScaler, Component)

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f; // 0 width, 1 height
    float scaleFactor = 1.0f;        // ConstantPixelSize only

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(const Vector2& screenSize) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};

} // namespace engine
