// Painting helpers for the baker: colours from the art direction's hex codes, blends, smooth
// steps, and filling a texture from a function of its texture coordinates. Textures are
// painted per texel centre, bottom row first (the engine's row order), and quantised to bytes
// by rounding, so a painting depends on its function alone.
#pragma once

#include "engine/math/Types.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace bake {

// "#RRGGBB" or "#RRGGBBAA"; a malformed code is a programming error (asserts).
engine::Color Hex(std::string_view code);

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t);
// Multiplies the colour channels, not alpha.
engine::Color Shade(const engine::Color& c, float factor);

float Clamp01(float x);
// Hermite step from 0 at `edge0` to 1 at `edge1` (edge0 may exceed edge1 for a falling step).
float SmoothStep(float edge0, float edge1, float x);

using TexelPainter = std::function<engine::Color(const engine::Vector2& uv)>;

// A width x height texture whose every texel is `paint` at its centre's texture coordinates
// ((0, 0) bottom-left, (1, 1) top-right).
std::shared_ptr<engine::Texture2D> PaintTexture(int width, int height, const TexelPainter& paint);

} // namespace bake
