// Text layout: breaks a string into lines (explicit line feeds, and word wrapping at spaces
// when the width is bounded), aligns the lines inside a rect and places the baked glyphs.
// Sizes are worked out in the baked font's pixels and handed back in the caller's units
// (canvas units: `fontSize` units is one em).
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Wrap: lines break at spaces (or inside a word longer than the width) to fit the rect's
// width. Overflow: lines run past the rect.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate: lines that do not fit the rect's height are dropped. Overflow: they are drawn.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    int fontSize = 32; // units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f; // multiplies the font's line height
};

struct PlacedGlyph {
    Rect position; // units
    Rect uv;
    const Texture2D* page = nullptr;
};

struct TextLine {
    std::u32string text; // without the spaces a wrap broke at
    float width = 0.0f;  // units, trailing spaces left out
    float baseline = 0.0f;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vector2 size{0.0f}; // the widest line and the height of the block of lines, units
};

// UTF-8 to code points; a malformed sequence gives U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

// Lays `text` out in `rect` with glyphs of `font` baked at `pixelSize` pixels per em.
TextLayoutResult LayoutText(std::u32string_view text, Font& font, int pixelSize, const Rect& rect,
                            const TextSettings& settings);

} // namespace engine
