/*
 * Turns the string and its settings into glyph quads. Layout, preferredSize and PopulateMesh all
 * meet in LayoutWith, which decodes the UTF-8, picks the pixel size and calls LayoutText; no
 * result is kept here, so each call lays the text out afresh. A missing font, empty text or a font
 * size of zero or less gives an empty layout.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <limits>

namespace engine {

PP_DEFINE_TYPE(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field<&Text::text>("text")
        .Field<&Text::fontStyle>("fontStyle")
        .Field<&Text::fontSize>("fontSize")
        .Field<&Text::alignment>("alignment")
        .Field<&Text::horizontalOverflow>("horizontalOverflow")
        .Field<&Text::verticalOverflow>("verticalOverflow")
        .Field<&Text::lineSpacing>("lineSpacing");
}

TextSettings Text::settings() const {
    return {fontSize, alignment, horizontalOverflow, verticalOverflow, lineSpacing};
}

int Text::PixelSizeFor(int size, float canvasScale) {
    // A size of 32 at scale 1.5 bakes at 48; the lower bound keeps a tiny scale from asking for
    // zero pixels.
    return std::clamp(RoundToInt(float(size) * canvasScale), 1, Font::MAX_PIXEL_SIZE);
}

TextLayoutResult Text::LayoutWith(const TextSettings& s, const Rect& rect,
                                  float canvasScale) const {
    Font* font = Font::Get(fontStyle);
    if (!font || text.empty() || s.fontSize <= 0) return {};
    return LayoutText(DecodeUtf8(text), *font, PixelSizeFor(s.fontSize, canvasScale), rect, s);
}

TextLayoutResult Text::Layout(const Rect& rect, float canvasScale) const {
    return LayoutWith(settings(), rect, canvasScale);
}

Vector2 Text::preferredSize() const {
    TextSettings unwrapped = settings();
    unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
    unwrapped.verticalOverflow = VerticalWrapMode::Overflow;
    const Canvas* c = canvas();
    // An empty rect will do: with both overflows on, the rect moves the glyphs but does not change
    // the size.
    return LayoutWith(unwrapped, {}, c ? c->scaleFactor() : 1.0f).size;
}

void Text::PopulateMesh(UiMesh& mesh, const GraphicContext& context) const {
    const Color c = vertexColor();
    if (c.a <= 0.0f) return;
    const TextLayoutResult layout = Layout(context.rect, context.canvasScale);
    for (const PlacedGlyph& g : layout.glyphs)
        AddQuad(mesh.PartFor(g.page, true, true), g.position, g.uv, c);
}

} // namespace engine
