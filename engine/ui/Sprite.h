// Sprite: the part of a texture an image shows, with the borders a sliced image keeps at their
// size; and the rounded-rectangle sprites the interface makes at run time (pills, cards, bars).
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

class Texture2D;

struct Sprite {
    std::shared_ptr<Texture2D> texture; // null: plain white
    // x, y, width, height in texels from the texture's bottom-left; a zero size is the whole
    // texture.
    Vector4 rect{0.0f};
    // left, bottom, right, top in texels: the edges a sliced image does not stretch.
    Vector4 border{0.0f};
    // Texels per canvas unit for the borders (2: a 48-texel corner is 24 units wide).
    float pixelsPerUnit = 1.0f;

    // The region in texels and in texture coordinates; the unit square without a texture.
    Rect TexelRect() const;
    Rect UvRect() const;
    // `border` in texture coordinates.
    Vector4 UvBorder() const;
    bool hasBorder() const { return border != Vector4(0.0f); }

    static void Reflect(TypeBuilder<Sprite>& t);
};

// White rounded squares, alpha holding the shape: corners are quarter circles of `radius`
// texels and the edge fades to nothing over `softness` texels just inside the outline (1 is
// plain antialiasing, more makes a soft shadow). The sprite's border is the radius, so a
// sliced image draws any rounded rect with it. Made on first use and kept for the process.
class RoundedSprites {
public:
    // Both in texels, clamped to 1..MAX_RADIUS; the radius grows to the softness if smaller.
    static const Sprite& Get(int radius, int softness);
    static void ResetCache();

    static constexpr int MAX_RADIUS = 256;
};

} // namespace engine
