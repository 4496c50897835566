/*
 * Decodes UTF-8, breaks text into lines and places glyphs, giving quads and sizes back in canvas
 * units. LayoutText works in baked pixels: it scales the rect up, has BreakLines split at line
 * feeds and LineBreaker wrap each paragraph, drops lines that do not fit when truncating, then
 * walks the lines from the top and divides the results by the same factor. Wrapping and placement
 * must add up advances and kerning alike, or lines would overrun the width they were fitted to.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <limits>

namespace engine {

// ============================================================================================
// UTF-8
// ============================================================================================

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A stray continuation byte, an invalid lead or a sequence cut off by the end yields one
        // replacement character and skips one byte, so decoding resumes at the very next byte.
        if (length == 0 || i + std::size_t(length) > text.size()) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
            ok = ok && (c >> 6) == 0x2;
            cp = (cp << 6) | char32_t(c & 0x3F);
        }
        out.push_back(ok ? cp : REPLACEMENT);
        // After a bad continuation byte just the lead is consumed, since the byte that failed may
        // itself start a character.
        i += ok ? std::size_t(length) : 1;
    }
    return out;
}

// ============================================================================================
// Lines
// ============================================================================================

namespace {

// Measures and breaks runs of text in baked pixels.
class LineBreaker {
public:
    LineBreaker(Font& font, int pixelSize, float maxWidth)
        : font_(font), px_(pixelSize), maxWidth_(maxWidth) {}

    float Width(std::u32string_view run) const {
        // Trailing spaces are left out, so centred and right-aligned lines are set by their last
        // non-space character; a run of nothing but spaces has width 0.
        const std::size_t last = run.find_last_not_of(U' ');
        run = last == std::u32string_view::npos ? std::u32string_view{} : run.substr(0, last + 1);
        float x = 0.0f;
        const BakedGlyph* prev = nullptr;
        for (char32_t c : run) {
            const BakedGlyph& g = font_.Glyph(c, px_);
            x += (prev ? font_.Kerning(*prev, g, px_) : 0.0f) + g.advance;
            prev = &g;
        }
        return x;
    }

    // Appends the lines of one paragraph (no line feeds in it).
    void Break(std::u32string_view paragraph, std::vector<TextLine>& out) const {
        std::size_t start = 0;
        do {
            const std::u32string_view rest = paragraph.substr(start);
            const std::size_t fit = FitCount(rest);
            if (fit == rest.size()) {
                Add(rest, out);
                return;
            }
            // Break at the last space that fits; a word longer than the line breaks inside.
            const std::size_t space = rest.substr(0, fit).find_last_of(U' ');
            // In "hello world" with the w as the first character too wide, fit is 6: the line is
            // "hello" and the next one starts at 6. A space at index 0 is not used, as it would
            // give an empty line.
            const bool atSpace = space != std::u32string_view::npos && space > 0;
            Add(rest.substr(0, atSpace ? space : fit), out);
            start += atSpace ? space + 1 : fit;
            // Further spaces at the break are swallowed, so the next line starts on a non-space
            // character and spaces ending the paragraph add no line.
            while (start < paragraph.size() && paragraph[start] == U' ')
                ++start;
        } while (start < paragraph.size());
    }

private:
    // How many leading characters fit the width (at least one; spaces always fit).
    std::size_t FitCount(std::u32string_view s) const {
        float x = 0.0f;
        const BakedGlyph* prev = nullptr;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const BakedGlyph& g = font_.Glyph(s[i], px_);
            const float next = x + (prev ? font_.Kerning(*prev, g, px_) : 0.0f) + g.advance;
            // The i > 0 test lets one character through however narrow the width, so Break always
            // advances; the 0.01 absorbs rounding in the sums.
            if (s[i] != U' ' && next > maxWidth_ + 0.01f && i > 0) return i;
            x = next;
            prev = &g;
        }
        return s.size();
    }

    void Add(std::u32string_view run, std::vector<TextLine>& out) const {
        out.push_back({std::u32string(run), Width(run), 0.0f});
    }

    Font& font_;
    int px_;
    float maxWidth_;
};

std::vector<TextLine> BreakLines(std::u32string_view text, const LineBreaker& breaker) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find(U'\n', start);
        const std::u32string_view paragraph =
            text.substr(start, feed == std::u32string_view::npos ? feed : feed - start);
        // An empty paragraph still makes a line, so "a\n\nb" gives three, and a trailing line feed
        // adds an empty last one.
        if (paragraph.empty())
            lines.push_back({});
        else
            breaker.Break(paragraph, lines);
        if (feed == std::u32string_view::npos) break;
        start = feed + 1;
    }
    return lines;
}

Rect Scaled(const Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

} // namespace

// ============================================================================================
// Layout
// ============================================================================================

TextLayoutResult LayoutText(std::u32string_view text, Font& font, int pixelSize, const Rect& rect,
                            const TextSettings& settings) {
    TextLayoutResult result;
    if (text.empty()) return result;
    pixelSize = std::clamp(pixelSize, 1, Font::MAX_PIXEL_SIZE);
    // Taken from the whole pixel size in use, not from the canvas scale: size 13 at scale 1.3
    // bakes at 17, so the factor is 17 / 13, about 1.308.
    const float pixelsPerUnit = float(pixelSize) / float(std::max(settings.fontSize, 1));
    const Rect box = Scaled(rect, pixelsPerUnit);

    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const LineBreaker breaker(font, pixelSize,
                              wrap ? box.width : std::numeric_limits<float>::infinity());
    std::vector<TextLine> lines = BreakLines(text, breaker);

    // Block of lines: the first line's ascent, a line height per further line, the last descent.
    const FontMetrics m = font.Metrics(pixelSize);
    const float lineHeight = m.lineHeight() * settings.lineSpacing;
    auto blockHeight = [&](std::size_t n) {
        // Descent is subtracted, so a negative one adds height: with a line height of 20, ascent
        // 15 and descent -4, three lines take 2 * 20 + 15 + 4 = 59.
        return n == 0 ? 0.0f : float(n - 1) * lineHeight + m.ascent - m.descent;
    };
    if (settings.verticalOverflow == VerticalWrapMode::Truncate)
        while (!lines.empty() && blockHeight(lines.size()) > box.height + 0.5f)
            lines.pop_back();

    // Alignment values count row by row from the upper left: 5 is row 1, column 2, the middle
    // right.
    const int row = int(settings.alignment) / 3, column = int(settings.alignment) % 3;
    const float height = blockHeight(lines.size());
    const float top = row == 0   ? box.yMax()
                      : row == 1 ? box.center().y + height * 0.5f
                                 : box.yMin() + height;
    float baseline = top - m.ascent;
    float widest = 0.0f;
    for (TextLine& line : lines) {
        const float left = column == 0   ? box.xMin()
                           : column == 1 ? box.center().x - line.width * 0.5f
                                         : box.xMax() - line.width;
        float pen = left;
        const BakedGlyph* prev = nullptr;
        for (char32_t c : line.text) {
            // prev keeps the address of this glyph for kerning, so the reference has to stay valid
            // across the next Glyph call.
            const BakedGlyph& g = font.Glyph(c, pixelSize);
            if (prev) pen += font.Kerning(*prev, g, pixelSize);
            if (g.page) {
                const Rect at{pen + g.offset.x, baseline + g.offset.y, g.texels.width,
                              g.texels.height};
                const float pw = float(g.page->width()), ph = float(g.page->height());
                result.glyphs.push_back(
                    {Scaled(at, 1.0f / pixelsPerUnit),
                     {g.texels.x / pw, g.texels.y / ph, g.texels.width / pw, g.texels.height / ph},
                     g.page});
            }
            pen += g.advance;
            prev = &g;
        }
        widest = std::max(widest, line.width);
        // Converted here because left and widest above need the width in pixels.
        line.width /= pixelsPerUnit;
        line.baseline = baseline / pixelsPerUnit;
        baseline -= lineHeight;
    }
    result.size = Vector2(widest, height) / pixelsPerUnit;
    result.lines = std::move(lines);
    return result;
}

} // namespace engine
