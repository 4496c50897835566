// Text: baked glyphs, line breaking, alignment inside the rect, truncation, UTF-8, and the
// text component's draw calls.
#include "engine/ui/Text.h"

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace uitest {
namespace {

// Checks text from the bottom up: glyph bitmaps baked into an atlas page, UTF-8 decoding, the
// layout of lines in a rect, and finally the component's vertices. The layout tests call
// LayoutText directly with the font from this helper, which throws when the font is absent so that
// a test fails with a clear message instead of using null. Expected positions are derived from the
// font's own metrics rather than fixed numbers. Y grows upwards throughout, and descent is
// negative, so a line's box is ascent - descent high.
Font& Regular() {
    Font* f = Font::Get(FontStyle::Normal);
    if (!f) throw std::runtime_error("DejaVu Sans is missing (package fonts-dejavu-core)");
    return *f;
}

// Adds up alpha as 0 to 255 over the glyph's texel box, widened by `grow` on each side; a fully
// covered texel adds 255. The glyph must have a page, which a space does not.
int CoverageSum(const BakedGlyph& g, int grow = 0) {
    int sum = 0;
    for (int y = int(g.texels.y) - grow; y < int(g.texels.yMax()) + grow; ++y)
        for (int x = int(g.texels.x) - grow; x < int(g.texels.xMax()) + grow; ++x)
            sum += int(std::lround(g.page->GetPixel(x, y).a * 255.0f));
    return sum;
}

TEST(FontTest, BakesGlyphsWithCoverageIntoTheAtlas) {
    Font& font = Regular();
    const BakedGlyph& a = font.Glyph(U'A', 64);
    ASSERT_NE(a.page, nullptr);
    EXPECT_GT(a.texels.width, 20.0f);
    EXPECT_GT(a.texels.height, 30.0f);
    const int inside = CoverageSum(a);
    EXPECT_GT(inside, 255 * 100);
    // Widening the box by the padding must add nothing, so an equal sum means every texel in that
    // ring is empty. Ink there could bleed into neighbouring glyphs when sampled.
    EXPECT_EQ(CoverageSum(a, GlyphAtlas::PADDING), inside) << "coverage leaked into the padding";
    EXPECT_NEAR(a.offset.y, 0.0f, 1.0f); // 'A' sits on the baseline

    // Comparing addresses shows that the same cached entry comes back. The reference is used again
    // after the larger size is baked, so entries have to stay in place as the cache grows.
    EXPECT_EQ(&font.Glyph(U'A', 64), &a) << "baked once per size";
    const BakedGlyph& big = font.Glyph(U'A', 128);
    EXPECT_NEAR(big.texels.height, 2.0f * a.texels.height, 2.0f);
    // A space has nothing to draw, hence no page, but it still moves the pen.
    EXPECT_EQ(font.Glyph(U' ', 64).page, nullptr);
    EXPECT_GT(font.Glyph(U' ', 64).advance, 0.0f);

    Font* bold = Font::Get(FontStyle::Bold);
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(CoverageSum(bold->Glyph(U'A', 64)), inside);
}

TEST(FontTest, MissingFontFileIsLoggedOnceAndDrawsNothing) {
    LogCapture log;
    // Changing the directory has to forget fonts already loaded, or an earlier test's font would
    // be returned here. The failure itself is remembered, which is why two Gets log one error.
    Font::SetDirectory("/nonexistent/fonts");
    EXPECT_EQ(Font::Get(FontStyle::Normal), nullptr);
    EXPECT_EQ(Font::Get(FontStyle::Normal), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "DejaVuSans.ttf: cannot open the font file"), 1);
    // Restores the directory for the tests that follow, since it is shared by the whole process.
    Font::SetDirectory("/usr/share/fonts/truetype/dejavu");
    EXPECT_NE(Font::Get(FontStyle::Normal), nullptr);
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes) {
    // Covers sequences of two, three and four bytes after a plain ASCII one. For example C3 97
    // gives (3 << 6) | 0x17 = 0xD7.
    EXPECT_EQ(DecodeUtf8("A\xC3\x97\xE2\x82\xAC\xF0\x9F\x98\x80"),
              std::u32string(U"A\u00D7\u20AC\U0001F600"));
    // FF can never start a sequence and the final C3 lacks its second byte, so each becomes one
    // U+FFFD. The literal is split because the hex escape would otherwise take in the letter b.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b\xC3"),
              std::u32string(U"a\uFFFDb\uFFFD"));
}

// The union of the placed glyph boxes, which is the ink and not the line box. The seeds are
// inverted, so a layout without glyphs would give a meaningless rect.
Rect GlyphExtent(const TextLayoutResult& r) {
    Vector2 lo{1e9f}, hi{-1e9f};
    for (const PlacedGlyph& g : r.glyphs) {
        lo = glm::min(lo, g.position.min());
        hi = glm::max(hi, g.position.max());
    }
    return Rect::MinMax(lo, hi);
}

// Spells out the column and row of each anchor, so the expectations do not depend on the enum's
// numeric values.
struct AlignCase {
    TextAnchor anchor;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 upper, 1 middle, 2 lower
};

TEST(TextLayoutTest, AlignsTheBlockInsideTheRect) {
    // clang-format off
    const AlignCase cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2},
    };
    // clang-format on
    const Rect rect{100, 50, 1000, 300};
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        TextSettings s;
        s.fontSize = 64;
        s.alignment = c.anchor;
        const TextLayoutResult r = LayoutText(U"HELL", Regular(), 64, rect, s);
        ASSERT_EQ(r.lines.size(), 1u);
        const Rect e = GlyphExtent(r);
        // Flat capitals have small side bearings, no overshoot and no descenders: their ink
        // sits close to the line's box, which the alignment puts against the rect's edges.
        if (c.column == 0) {
            EXPECT_NEAR(e.xMin(), rect.xMin(), 8.0f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(e.center().x, rect.center().x, 4.0f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(e.xMax(), rect.xMax(), 8.0f);
        }
        const FontMetrics m = Regular().Metrics(64);
        // The ink of flat capitals is as high as a capital, so this is the gap between the top of
        // the line's box and the top of the ink.
        const float capToAscent = m.ascent - e.height;
        if (c.row == 0) {
            EXPECT_NEAR(e.yMax(), rect.yMax() - capToAscent, 1.0f);
        }
        if (c.row == 1) {
            // The block is centred by its box, then the baseline lies one ascent below the top.
            // With ascent 60 and descent -15 around centre 200, that is 200 + 37.5 - 60 = 177.5.
            EXPECT_NEAR(r.lines[0].baseline,
                        rect.center().y + (m.ascent - m.descent) * 0.5f - m.ascent, 1e-3f);
        }
        if (c.row == 2) {
            // Capitals stand on the baseline, and subtracting the negative descent raises it above
            // the rect's bottom edge.
            EXPECT_NEAR(e.yMin(), rect.yMin() - m.descent, 1.0f);
        }
        // Bitmap boxes round outwards to whole pixels: the ink may poke out by less than one.
        const Rect slack{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
        EXPECT_TRUE(slack.Contains(e.min()) && slack.Contains(e.max()));
    }
}

TEST(TextLayoutTest, UnitsFollowTheFontSizeNotTheBakedSize) {
    TextSettings s;
    s.fontSize = 32;
    const TextLayoutResult baked1x = LayoutText(U"Plate", Regular(), 32, {0, 0, 500, 100}, s);
    // The third argument is the size glyphs are baked at, while results stay in font size units.
    // Doubling it may only shift the extents by rounding, which the tolerances allow for.
    const TextLayoutResult baked2x = LayoutText(U"Plate", Regular(), 64, {0, 0, 500, 100}, s);
    EXPECT_NEAR(baked2x.size.x, baked1x.size.x, 1.0f);
    EXPECT_NEAR(baked2x.size.y, baked1x.size.y, 0.5f);
    EXPECT_NEAR(GlyphExtent(baked2x).width, GlyphExtent(baked1x).width, 1.5f);
}

std::vector<std::u32string> LineTexts(const TextLayoutResult& r) {
    std::vector<std::u32string> out;
    for (const TextLine& l : r.lines)
        out.push_back(l.text);
    return out;
}

TEST(TextLayoutTest, WrapsAtSpacesToFitTheWidth) {
    TextSettings s;
    s.fontSize = 64;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // With Overflow the empty rect does not constrain the text, so these are natural widths to
    // build the wrapping rect from.
    const float threeWords = LayoutText(U"one two three", Regular(), 64, {}, s).size.x;
    const float twoWords = LayoutText(U"one two", Regular(), 64, {}, s).size.x;
    ASSERT_GT(threeWords, twoWords);

    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    // One unit short of three words, so "three" has to move to the second line.
    const Rect rect{0, 0, threeWords - 1.0f, 400};
    const TextLayoutResult r = LayoutText(U"one two three four", Regular(), 64, rect, s);
    EXPECT_EQ(LineTexts(r), (std::vector<std::u32string>{U"one two", U"three four"}));
    for (const TextLine& line : r.lines)
        EXPECT_LE(line.width, rect.width);
    // The space at the break belongs to neither line: it is missing from the text and does not
    // count in the width.
    EXPECT_NEAR(r.lines[0].width, twoWords, 1e-3f);
    EXPECT_LE(GlyphExtent(r).xMax(), rect.xMax());
    EXPECT_NEAR(r.lines[0].baseline - r.lines[1].baseline, Regular().Metrics(64).lineHeight(),
                1e-3f);
}

TEST(TextLayoutTest, LongWordsBreakInsideAndLineFeedsAlwaysBreak) {
    TextSettings s;
    s.fontSize = 64;
    // There is no space to break at, so the word is split wherever the 200 unit width runs out.
    // Joining the lines again shows that no character is lost or repeated.
    const TextLayoutResult r = LayoutText(U"PEEEEEEEEEEEEEEL", Regular(), 64, {0, 0, 200, 1000}, s);
    ASSERT_GT(r.lines.size(), 2u);
    std::u32string joined;
    for (const TextLine& l : r.lines) {
        EXPECT_LE(l.width, 200.0f);
        joined += l.text;
    }
    EXPECT_EQ(joined, U"PEEEEEEEEEEEEEEL");

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Overflow ignores the width of 1, so "b c" stays whole, and two line feeds in a row leave an
    // empty line between them.
    EXPECT_EQ(LineTexts(LayoutText(U"a\n\nb c", Regular(), 64, {0, 0, 1, 1000}, s)),
              (std::vector<std::u32string>{U"a", U"", U"b c"}));
}

TEST(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
    TextSettings s;
    s.fontSize = 64;
    const FontMetrics m = Regular().Metrics(64);
    // Room for two lines is one baseline step plus one full box, with a unit to spare. The third
    // would need another whole line height.
    const Rect twoLines{0, 0, 1000, m.lineHeight() + m.ascent - m.descent + 1.0f};
    EXPECT_EQ(LayoutText(U"1\n2\n3", Regular(), 64, twoLines, s).lines.size(), 3u);
    s.verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(LineTexts(LayoutText(U"1\n2\n3", Regular(), 64, twoLines, s)),
              (std::vector<std::u32string>{U"1", U"2"}));
}

using TextComponentTest = UiTest;

TEST_F(TextComponentTest, DrawsCoverageQuadsOnWholePixelsAtTheCanvasScale) {
    Screen::Set(720, 1280); // canvas scale 2/3
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeElement("label", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {600, 120});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Level Complete";
    text->fontSize = 72;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;

    const UiDrawList& list = canvas->BuildDrawList();
    ASSERT_EQ(list.calls.size(), 1u);
    EXPECT_TRUE(list.calls[0].alphaOnly);
    EXPECT_NE(list.calls[0].texture, nullptr);
    // "Level Complete" has 14 characters, and its space draws nothing: 13 quads of 6 indices make
    // 78.
    EXPECT_EQ(list.calls[0].indexCount, 13u * 6u); // one quad per visible glyph
    const std::array<Vector2, 4> box = rt->GetScreenCorners();
    for (const UiVertex& v : list.vertices) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
        EXPECT_GE(v.position.x, box[0].x);
        EXPECT_LE(v.position.x, box[2].x);
        EXPECT_EQ(v.color, Color::White());
    }
    EXPECT_EQ(Text::PixelSizeFor(72, 2.0f / 3.0f), 48);
    // A glyph quad is as many pixels as its bitmap has texels.
    const BakedGlyph& l = Font::Get(FontStyle::Bold)->Glyph(U'L', 48);
    // Vertices 0, 1 and 3 are the bottom left, top left and bottom right of the first glyph. The
    // font size of 72 at scale 2/3 bakes at 48 pixels, so that glyph is compared at that size.
    EXPECT_EQ(list.vertices[1].position.y - list.vertices[0].position.y, l.texels.height);
    EXPECT_EQ(list.vertices[3].position.x - list.vertices[0].position.x, l.texels.width);
}

TEST_F(TextComponentTest, PreferredSizeIsTheUnwrappedExtent) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeElement("t", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10})
                     ->gameObject()
                     ->AddComponent<Text>();
    text->text = "DRAG TO PEEL";
    text->fontSize = 64;
    const Vector2 size = text->preferredSize();
    // The element is only 10 units wide, so a width over 320 shows that the rect plays no part.
    EXPECT_GT(size.x, 64.0f * 5);
    EXPECT_NEAR(size.y, Regular().Metrics(64).ascent - Regular().Metrics(64).descent, 1e-3f);
}

} // namespace
} // namespace uitest
