/*
 * Hands out room for glyph bitmaps on square pages and copies their coverage in. Allocate places
 * cells left to right on a shelf, opens the next shelf above when the row is full and a new page
 * when the height runs out. The three shelf fields describe the last page only, so space left on
 * earlier pages is not revisited. Write then takes the returned slot.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <string>

namespace engine {

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
    pages_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

void GlyphAtlas::AddPage() {
    auto page = std::make_unique<Texture2D>(PAGE_SIZE, PAGE_SIZE);
    page->name = "GlyphAtlas" + std::to_string(pages_.size());
    std::vector<std::uint8_t>& px = page->EditPixels();
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 0; // white, no coverage
    page->Apply();
    pages_.push_back(std::move(page));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

GlyphAtlas::Slot GlyphAtlas::Allocate(int width, int height) {
    const int w = width + 2 * PADDING, h = height + 2 * PADDING;
    if (w > PAGE_SIZE || h > PAGE_SIZE) return {};
    if (pages_.empty()) AddPage();
    // With 1024-texel pages a 30 x 40 bitmap takes a 32 x 42 cell: the first slot is (1, 1), the
    // next starts at x = 33.
    if (shelfX_ + w > PAGE_SIZE) { // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Tested after the shelf change, and also when a tall bitmap joins a low shelf; AddPage resets
    // the cursor that the slot is read from.
    if (shelfY_ + h > PAGE_SIZE) AddPage();
    const Slot slot{pages_.back().get(), shelfX_ + PADDING, shelfY_ + PADDING};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return slot;
}

void GlyphAtlas::Write(const Slot& slot, const unsigned char* coverage, int width, int height) {
    if (!slot.page) return;
    std::vector<std::uint8_t>& px = slot.page->EditPixels();
    const auto stride = std::size_t(slot.page->width());
    for (int row = 0; row < height; ++row) {
        // The bitmap's top row goes highest: textures keep row 0 at the bottom.
        const auto ty = std::size_t(slot.y + height - 1 - row);
        for (int col = 0; col < width; ++col) {
            // Four bytes per texel, of which only the fourth, alpha, is written.
            const std::size_t i = (ty * stride + std::size_t(slot.x + col)) * 4u + 3u;
            px[i] = coverage[std::size_t(row) * std::size_t(width) + std::size_t(col)];
        }
    }
    slot.page->Apply();
}

} // namespace engine
