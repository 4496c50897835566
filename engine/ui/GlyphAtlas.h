// The pages glyph bitmaps are baked into: square textures holding coverage in alpha (colour
// white), filled shelf by shelf; a new page starts when one is full, so a page never moves and
// the texture pointers held by this frame's draw lists stay valid.
#pragma once

#include "engine/ui/Rect.h"

#include <memory>
#include <vector>

namespace engine {

class Texture2D;

class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int PADDING =
        1; // empty texels around every bitmap, so bilinear sampling stays clean

    struct Slot {
        Texture2D* page = nullptr;
        int x = 0; // bottom-left texel of the bitmap (inside the padding)
        int y = 0;
    };

    // Room for a `width` x `height` bitmap; larger than a page is refused (page null).
    Slot Allocate(int width, int height);

    // Copies a coverage bitmap given top row first (as rasterisers write it) into `slot`.
    static void Write(const Slot& slot, const unsigned char* coverage, int width, int height);

    const std::vector<std::unique_ptr<Texture2D>>& pages() const { return pages_; }
    // Drops every page; glyphs baked into them must be forgotten too.
    void Clear();

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

private:
    void AddPage();

    std::vector<std::unique_ptr<Texture2D>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

} // namespace engine
