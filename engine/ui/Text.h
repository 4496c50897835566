// Text: a graphic that draws a string in DejaVu Sans (or Bold), laid out in its rect. Glyphs
// are baked at fontSize times the canvas scale, so they are drawn texel for pixel when the
// element has no scale or rotation of its own (scaled elements, mid-tween, are drawn from the
// same bitmaps, stretched). Rich-text tags are not interpreted.
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class Text final : public Graphic {
    PP_COMPONENT(Text, Graphic)

    std::string text;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 32; // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;

    TextSettings settings() const;
    // The layout in `rect` at a canvas scale (what PopulateMesh draws).
    TextLayoutResult Layout(const Rect& rect, float canvasScale) const;
    // Width and height the text takes unwrapped, canvas units (at its canvas's scale).
    Vector2 preferredSize() const;

    void PopulateMesh(UiMesh& mesh, const GraphicContext& context) const override;

    // The pixel size glyphs are baked at for a font size seen at a canvas scale.
    static int PixelSizeFor(int fontSize, float canvasScale);

    static void Reflect(TypeBuilder<Text>& t);

private:
    TextLayoutResult LayoutWith(const TextSettings& s, const Rect& rect, float canvasScale) const;
};

} // namespace engine
