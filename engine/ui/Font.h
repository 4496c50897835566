// Font: a TrueType face whose glyphs are baked into the shared glyph atlas on demand, one
// bitmap per glyph and pixel size, so text drawn at any canvas scale is rasterised at the size
// it appears on screen. The interface uses two faces from the system's DejaVu package:
// DejaVu Sans (normal) and DejaVu Sans Bold.
//
// Process-wide cache, main thread only; ResetCache() drops every face and atlas page (tests).
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphAtlas;
class Texture2D;

enum class FontStyle { Normal = 0, Bold = 1 };

// Vertical metrics at one pixel size, pixels; descent is negative (below the baseline).
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    float lineHeight() const { return ascent - descent + lineGap; }
};

struct BakedGlyph {
    int glyphIndex = 0;
    float advance = 0.0f;            // pixels
    const Texture2D* page = nullptr; // null: nothing to draw (a space)
    Rect texels;                     // the bitmap in its page
    Vector2 offset{0.0f}; // the bitmap's bottom-left from the pen on the baseline, pixels
};

class Font {
public:
    // `data` is the whole font file; check valid() before use.
    Font(std::vector<unsigned char> data, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    FontMetrics Metrics(int pixelSize) const;
    // The glyph for a code point at a pixel size, baked on first use. Code points the face
    // lacks give its "missing" glyph.
    const BakedGlyph& Glyph(char32_t codepoint, int pixelSize);
    // Extra advance between two glyphs, pixels (usually negative or zero).
    float Kerning(const BakedGlyph& left, const BakedGlyph& right, int pixelSize) const;

    // A face of the interface, loaded on first use; null, with an error logged once, when its
    // file is missing or unreadable.
    static Font* Get(FontStyle style);
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, GlyphAtlas& atlas,
                                      std::string& error);
    // Where Get looks for the DejaVu files (default: the Debian package's folder).
    static void SetDirectory(std::filesystem::path directory);
    static const GlyphAtlas& atlas();
    static void ResetCache();

    static constexpr int MAX_PIXEL_SIZE = 512;

private:
    struct Face;
    float ScaleFor(int pixelSize) const;

    std::unique_ptr<Face> face_;
    GlyphAtlas& atlas_;
    std::unordered_map<std::uint64_t, BakedGlyph> glyphs_;
};

} // namespace engine
