// The mango: an asymmetric, kidney-shaped ellipsoid standing on its stem end (0.78 wide, 1.04
// tall, 0.66 deep), one side fuller than the other and the tip bent toward it. Satin skin
// blending from green #6FA83B at the bottom to red-orange #E4572E over the sunny shoulder, with
// fine pale lenticel dots; deep yellow flesh #FFB22C with faint fibres.
#include "tools/produce/Produce.h"

#include "tools/bake/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float RADIUS_X = 0.39f;
constexpr float HALF_HEIGHT = 0.52f;
constexpr float RADIUS_Z = 0.33f;
constexpr float FLESH_INSET = 0.005f;

const Noise SHAPE_NOISE(501);
const Noise PAINT_NOISE(502);

float MangoRadius(const engine::Vector3& d) {
    const float theta = PolarAngle(d);
    // Kidney: the +X side swells in the middle, the -X side is drawn in, and the lower tip leans
    // toward +X (the bend grows toward the bottom pole).
    const float side = d.x * (1.0f - 0.6f * d.y * d.y);
    const float ex = RADIUS_X * (1.0f + 0.12f * side);
    float r = 1.0f / std::sqrt(d.x * d.x / (ex * ex) + d.y * d.y / (HALF_HEIGHT * HALF_HEIGHT) +
                               d.z * d.z / (RADIUS_Z * RADIUS_Z));
    r *= 1.0f + 0.05f * std::max(0.0f, -d.y) * d.x;
    r *= 1.0f + 0.008f * SHAPE_NOISE.Fractal(d * 1.8f, 3);
    r -= 0.015f * std::exp(-(theta / 0.12f) * (theta / 0.12f)); // the stem end sits in a shallow dip
    return r;
}

engine::Color PaintSkin(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    // The blush: strongest high on the +X, -Z shoulder, fading to green below.
    const float sun = Clamp01(0.55f + 0.5f * d.y + 0.35f * d.x - 0.25f * d.z + 0.25f * PAINT_NOISE.Fractal(d * 2.0f, 3));
    engine::Color c = Mix(Hex("#6FA83B"), Hex("#E8A23A"), SmoothStep(0.15f, 0.55f, sun));
    c = Mix(c, Hex("#E4572E"), SmoothStep(0.5f, 0.95f, sun));
    c = Shade(c, 1.0f + 0.06f * PAINT_NOISE.Fractal(d * 12.0f, 2));
    const Noise::Cell dot = PAINT_NOISE.Cellular(d * 60.0f);
    c = Mix(c, Hex("#F4E6A0"), 0.55f * SmoothStep(0.16f, 0.07f, dot.distance));
    // The stem: a small brown-green scar.
    return Mix(c, Hex("#5C5A2A"), SmoothStep(0.05f, 0.03f, theta));
}

engine::Color PaintFlesh(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    engine::Color c = Mix(Hex("#FFB22C"), Hex("#FFC445"), 0.5f + 0.6f * PAINT_NOISE.Fractal(d * 4.0f, 3));
    // Fibres run from the stem to the tip.
    const float fibre = PAINT_NOISE.Fractal(engine::Vector3(d.x * 60.0f, d.y * 4.0f, d.z * 60.0f), 2);
    c = Shade(c, 1.0f + 0.06f * fibre);
    return Mix(c, Hex("#FFD680"), 0.4f * SmoothStep(0.2f, 0.05f, std::min(PolarAngle(d), PI - PolarAngle(d))));
}

} // namespace

ProduceRecipe MangoRecipe() {
    ProduceRecipe r;
    r.name = "mango";
    r.skin = MangoRadius;
    r.flesh = [](const engine::Vector3& d) { return MangoRadius(d) - FLESH_INSET; };
    r.collider = MangoRadius;
    r.paintSkin = PaintSkin;
    r.paintFlesh = PaintFlesh;
    return r;
}

} // namespace bake
