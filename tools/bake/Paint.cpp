/*
 * Turns colour codes and painter functions into engine colours and texture bytes. Colours stay
 * floats through Hex, Mix and Shade and may leave 0 to 1 on the way; PaintTexture clamps and
 * rounds them only when it stores a texel.
 */
#include "tools/bake/Paint.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace bake {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    assert(false && "not a hex digit");
    return 0;
}

float Channel(std::string_view code, std::size_t at) {
    // Two digits make one byte, high digit first: "80" gives 8 * 16 + 0 = 128, then 128 / 255 =
    // 0.502.
    return float(HexDigit(code[at]) * 16 + HexDigit(code[at + 1])) / 255.0f;
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

} // namespace

engine::Color Hex(std::string_view code) {
    assert(code.size() == 7 || code.size() == 9);
    assert(code[0] == '#');
    return {Channel(code, 1), Channel(code, 3), Channel(code, 5), code.size() == 9 ? Channel(code, 7) : 1.0f};
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}

engine::Color Shade(const engine::Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float x) {
    // Swapped edges make both differences negative, which yields the falling step: edges 1 and 0
    // with x = 0.25 give t = 0.75 and a result of 0.84. The edges must differ, as their difference
    // is the divisor.
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<engine::Texture2D> PaintTexture(int width, int height, const TexelPainter& paint) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    std::vector<std::uint8_t>& pixels = texture->EditPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Vector2 uv((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            const engine::Color c = paint(uv);
            // Widening to size_t before multiplying keeps large textures from overflowing int.
            const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            pixels[at + 0] = ToByte(c.r);
            pixels[at + 1] = ToByte(c.g);
            pixels[at + 2] = ToByte(c.b);
            pixels[at + 3] = ToByte(c.a);
        }
    texture->Apply();
    return texture;
}

} // namespace bake
