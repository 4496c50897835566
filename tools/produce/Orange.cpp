// The orange: a slightly flattened sphere whose rind is dimpled by bump noise (pits in the
// mesh where it can carry them, finer pits painted), a green-brown stem scar on top and a
// small navel below; satin #F28C1E to #F7A531. The flesh (#F9B54C) shows eleven segment lines
// meeting at pale pith spots at the poles. 1.0 wide, 0.91 tall; the rind is 0.012 thick.
#include "tools/produce/Produce.h"

#include "tools/bake/Noise.h"

#include <cmath>
#include <numbers>

namespace bake {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float WIDTH_RADIUS = 0.5f;
constexpr float HEIGHT_RADIUS = 0.46f;
constexpr float PIT_SCALE = 11.0f;   // coarse pits per unit of direction: about 4 vertices across
constexpr float PIT_DEPTH = 0.0045f;
constexpr float RIND = 0.012f;
constexpr int SEGMENTS = 11;

const Noise SHAPE_NOISE(201);
const Noise PAINT_NOISE(202);

float Pit(const engine::Vector3& d, float scale) {
    return 1.0f - SmoothStep(0.0f, 0.6f, SHAPE_NOISE.Cellular(d * scale).distance);
}

// The orange without its pits: the flesh and the collider follow it.
float BodyRadius(const engine::Vector3& d) {
    const float theta = PolarAngle(d);
    float r = 1.0f / std::sqrt((d.x * d.x + d.z * d.z) / (WIDTH_RADIUS * WIDTH_RADIUS) +
                               d.y * d.y / (HEIGHT_RADIUS * HEIGHT_RADIUS));
    r *= 1.0f + 0.008f * SHAPE_NOISE.Fractal(d * 1.5f, 3);
    r -= 0.012f * std::exp(-(theta / 0.14f) * (theta / 0.14f));
    r -= 0.008f * std::exp(-((PI - theta) / 0.12f) * ((PI - theta) / 0.12f));
    return r;
}

float RindRadius(const engine::Vector3& d) {
    return BodyRadius(d) - PIT_DEPTH * Pit(d, PIT_SCALE) + 0.0012f * SHAPE_NOISE.Fractal(d * 40.0f, 2);
}

engine::Color PaintSkin(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    engine::Color c = Mix(Hex("#F28C1E"), Hex("#F7A531"), 0.5f + 0.7f * PAINT_NOISE.Fractal(d * 2.5f, 4));
    // Pits read as shade: the mesh's coarse ones and finer ones only the texture has.
    c = Shade(c, 1.0f - 0.1f * Pit(d, PIT_SCALE));
    const Noise::Cell fine = PAINT_NOISE.Cellular(d * 34.0f);
    c = Shade(c, 0.93f + 0.1f * SmoothStep(0.05f, 0.55f, fine.distance));
    // Stem scar: a green-brown button with a pale ring; a darker navel below.
    c = Mix(c, Hex("#F9C070"), 0.6f * SmoothStep(0.1f, 0.06f, theta) * SmoothStep(0.02f, 0.05f, theta));
    c = Mix(c, Hex("#6E7A2E"), SmoothStep(0.045f, 0.025f, theta));
    c = Mix(c, Hex("#C9701A"), SmoothStep(0.09f, 0.03f, PI - theta));
    return c;
}

engine::Color PaintFlesh(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    engine::Color c = Hex("#F9B54C");
    // Juice sacs: a fine grain, lighter in the middle of each.
    const Noise::Cell sac = PAINT_NOISE.Cellular(d * 40.0f + engine::Vector3(5.0f));
    c = Shade(c, 0.94f + 0.1f * SmoothStep(0.6f, 0.1f, sac.distance));
    // Remnants of the white pith lighten the peeled surface in patches, so it reads apart
    // from the rind.
    c = Mix(c, Hex("#FCDFAE"), 0.25f + 0.35f * SmoothStep(-0.1f, 0.5f, PAINT_NOISE.Fractal(d * 5.0f, 3)));
    // Segment lines: meridians with a slight wobble, as wide on the surface everywhere.
    const float wobble = 0.05f * PAINT_NOISE.Fractal(engine::Vector3(0.0f, d.y * 3.0f, 1.0f), 2);
    const float slot = (Longitude(d) + wobble) / (2.0f * PI) * float(SEGMENTS);
    const float across = std::abs(slot - std::round(slot)) * (2.0f * PI / float(SEGMENTS)) * std::sin(theta);
    c = Mix(c, Hex("#FCE6B8"), 0.85f * SmoothStep(0.012f, 0.004f, across));
    const float poles = std::max(SmoothStep(0.16f, 0.05f, theta), SmoothStep(0.16f, 0.05f, PI - theta));
    return Mix(c, Hex("#FBE3B0"), poles);
}

} // namespace

ProduceRecipe OrangeRecipe() {
    ProduceRecipe r;
    r.name = "orange";
    r.skin = RindRadius;
    r.flesh = [](const engine::Vector3& d) { return BodyRadius(d) - RIND; };
    r.collider = BodyRadius;
    r.paintSkin = PaintSkin;
    r.paintFlesh = PaintFlesh;
    return r;
}

} // namespace bake
