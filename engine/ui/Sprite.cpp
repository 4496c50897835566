/*
 * Works out which part of a texture to draw, in texels and in texture coordinates, and builds
 * white rounded squares texel by texel for sliced drawing. RoundedSprites::Get clamps its
 * arguments, looks the pair up in a process-wide map and calls MakeRounded on a miss. The map
 * holds the sprites; the references handed out stay valid as others are added, but not past
 * ResetCache.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/FieldCodec.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& t) {
    t.Field<&Sprite::texture>("texture")
        .Field<&Sprite::rect>("rect")
        .Field<&Sprite::border>("border")
        .Field<&Sprite::pixelsPerUnit>("pixelsPerUnit");
}

Rect Sprite::TexelRect() const {
    if (!texture) return {0, 0, 1, 1};
    if (rect.z <= 0.0f || rect.w <= 0.0f)
        return {0, 0, float(texture->width()), float(texture->height())};
    return {rect.x, rect.y, rect.z, rect.w};
}

Rect Sprite::UvRect() const {
    if (!texture) return {0, 0, 1, 1};
    const Rect r = TexelRect();
    const float w = float(texture->width()), h = float(texture->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector4 Sprite::UvBorder() const {
    if (!texture) return Vector4(0.0f);
    const float w = float(texture->width()), h = float(texture->height());
    // Divided by the size of the whole texture rather than of the region, so the results are on
    // the same scale as UvRect.
    return {border.x / w, border.y / h, border.z / w, border.w / h};
}

// ============================================================================================
// Rounded sprites
// ============================================================================================

namespace {

std::map<std::pair<int, int>, Sprite>& RoundedCache() {
    static std::map<std::pair<int, int>, Sprite> cache;
    return cache;
}

// A (2r + 2)-texel square: four quarter-circle corners around a two-texel solid core, so the
// middle slices stretch a uniform colour.
Sprite MakeRounded(int radius, int softness) {
    const int size = 2 * radius + 2;
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->name = "RoundedRect";
    const float coreMin = float(radius), coreMax = float(radius + 2);
    std::vector<std::uint8_t>& px = texture->EditPixels();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
            const Vector2 nearest = glm::clamp(p, Vector2(coreMin), Vector2(coreMax));
            // Distance is measured from the core square. With radius 4 and softness 1 the texel
            // centred at (0.5, 4.5) is 3.5 from it, which leaves 0.5 inside and an alpha of 128;
            // the corner texel is 4.95 away and gets 0.
            const float inside =
                float(radius) - glm::length(p - nearest); // texels inside the outline
            const float alpha = std::clamp(inside / float(softness), 0.0f, 1.0f);
            std::uint8_t* t = &px[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4u];
            t[0] = t[1] = t[2] = 255;
            t[3] = std::uint8_t(std::lround(alpha * 255.0f));
        }
    }
    texture->Apply();
    Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.border = Vector4(float(radius));
    return sprite;
}

} // namespace

const Sprite& RoundedSprites::Get(int radius, int softness) {
    softness = std::clamp(softness, 1, MAX_RADIUS);
    // The core lies radius texels inside the outline, so a softness above the radius would keep
    // even the centre from full alpha: 4 over 8 gives a half. Clamping before the key is built
    // lets equal shapes share one entry.
    radius = std::clamp(std::max(radius, softness), 1, MAX_RADIUS);
    auto& cache = RoundedCache();
    const auto key = std::make_pair(radius, softness);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, MakeRounded(radius, softness)).first;
    return it->second;
}

void RoundedSprites::ResetCache() {
    RoundedCache().clear();
}

} // namespace engine
