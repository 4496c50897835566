/*
 * Loads TrueType files through stb_truetype and bakes glyphs into an atlas the first time they are
 * asked for. Each font caches its glyphs by pixel size and code point, including those with
 * nothing to draw, so later lookups skip the rasteriser. The static half keeps the two interface
 * faces and their common atlas in one process-wide library, filled by Get and emptied by
 * ResetCache. Font pointers from Get, and glyphs taken from them, last only until that reset.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

// `info` keeps a pointer into `data`, so the bytes must stay alive and unmoved for as long as the
// face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool valid = false;
};

Font::Font(std::vector<unsigned char> data, GlyphAtlas& atlas)
    : face_(std::make_unique<Face>()), atlas_(atlas) {
    face_->data = std::move(data);
    // An empty buffer has no header to read, so the face stays invalid without asking
    // stb_truetype.
    if (face_->data.empty()) return;
    // The offset is negative when the data isn't a font it recognises; index 0 picks the first
    // face of a collection.
    const int offset = stbtt_GetFontOffsetForIndex(face_->data.data(), 0);
    face_->valid = offset >= 0 && stbtt_InitFont(&face_->info, face_->data.data(), offset) != 0;
}

// Defined here because destroying the unique_ptr needs the complete Face type.
Font::~Font() = default;

bool Font::valid() const {
    return face_->valid;
}

// The pixel size is that of the em square, not of ascent plus descent: at 2048 units per em, size
// 16 gives 16 / 2048 pixels per font unit.
float Font::ScaleFor(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&face_->info,
                                           float(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE)));
}

FontMetrics Font::Metrics(int pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = ScaleFor(pixelSize);
    return {float(ascent) * s, float(descent) * s, float(lineGap) * s};
}

const BakedGlyph& Font::Glyph(char32_t codepoint, int pixelSize) {
    // Clamped before the key is made, so sizes 512 and 600 share one entry.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // The size fills the upper 32 bits and the code point the lower, so no two pairs collide.
    const std::uint64_t key = (std::uint64_t(pixelSize) << 32) | std::uint64_t(codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const stbtt_fontinfo& info = face_->info;
    const float scale = ScaleFor(pixelSize);
    BakedGlyph glyph;
    glyph.glyphIndex = stbtt_FindGlyphIndex(&info, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph.glyphIndex, &advance, &bearing);
    glyph.advance = float(advance) * scale;

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y downwards: y0 = -12 and y1 = 3 give a height of 15 and
    // an upward offset of -3, three pixels below the baseline.
    stbtt_GetGlyphBitmapBox(&info, glyph.glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        const GlyphAtlas::Slot slot = atlas_.Allocate(w, h);
        // Without a slot the glyph keeps its null page: it still advances the pen but draws
        // nothing, and is cached like that.
        if (slot.page) {
            std::vector<unsigned char> bitmap(std::size_t(w) * std::size_t(h));
            // The third size argument is the row stride; `w` packs the rows without padding.
            stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, glyph.glyphIndex);
            GlyphAtlas::Write(slot, bitmap.data(), w, h);
            glyph.page = slot.page;
            glyph.texels = {float(slot.x), float(slot.y), float(w), float(h)};
            // The rasteriser's boxes grow downwards from the baseline; ours grow upwards.
            glyph.offset = {float(x0), float(-y1)};
        }
    }
    // References to unordered_map elements survive rehashing, so a returned glyph stays valid
    // while later ones are added.
    return glyphs_.emplace(key, glyph).first->second;
}

float Font::Kerning(const BakedGlyph& left, const BakedGlyph& right, int pixelSize) const {
    return float(stbtt_GetGlyphKernAdvance(&face_->info, left.glyphIndex, right.glyphIndex)) *
           ScaleFor(pixelSize);
}

// ============================================================================================
// The interface's faces
// ============================================================================================

namespace {

constexpr std::array<const char*, 2> FACE_FILES{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Members are destroyed in reverse order, so the faces go before the atlas they refer to.
struct FontLibrary {
    std::filesystem::path directory = "/usr/share/fonts/truetype/dejavu";
    GlyphAtlas atlas; // declared before the faces: they bake into it
    std::array<std::unique_ptr<Font>, 2> faces;
    std::array<bool, 2> failed{};
};

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

} // namespace

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, GlyphAtlas& atlas,
                                 std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{0}: cannot open the font file", file.string());
        return nullptr;
    }
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    // The font stores a reference to the atlas, so the caller must keep the atlas alive longer
    // than the font.
    auto font = std::make_unique<Font>(std::move(data), atlas);
    if (!font->valid()) {
        error = fmt::format("{0}: not a TrueType font", file.string());
        return nullptr;
    }
    return font;
}

Font* Font::Get(FontStyle style) {
    FontLibrary& lib = Library();
    const auto i = std::size_t(style == FontStyle::Bold ? 1 : 0);
    // A failed load is remembered per face, so text drawn every frame doesn't retry the file or
    // repeat the error.
    if (!lib.faces[i] && !lib.failed[i]) {
        std::string error;
        lib.faces[i] = Load(lib.directory / FACE_FILES[i], lib.atlas, error);
        if (!lib.faces[i]) {
            lib.failed[i] = true;
            Log::Error(error);
        }
    }
    return lib.faces[i].get();
}

void Font::SetDirectory(std::filesystem::path directory) {
    // Loaded faces and remembered failures are dropped, so the next Get reads from the new folder.
    ResetCache();
    Library().directory = std::move(directory);
}

const GlyphAtlas& Font::atlas() {
    return Library().atlas;
}

void Font::ResetCache() {
    FontLibrary& lib = Library();
    // The faces go first, since their cached glyphs point at pages the atlas is about to clear.
    for (auto& f : lib.faces)
        f.reset();
    lib.failed = {};
    lib.atlas.Clear();
}

} // namespace engine
