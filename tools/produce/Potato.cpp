// The potato: a lumpy ellipsoid lying on its long side (1.08 long across X, 0.8 deep, 0.74
// tall), low-frequency bumps in the mesh, a few shallow eyes. Matte tan #B98A55 skin with
// darker freckles and the eyes' brown rims; pale yellow flesh #F3E4A8 with a faint ring of
// vascular tissue just under the skin.
#include "tools/produce/Produce.h"

#include "tools/bake/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bake {
namespace {

constexpr float RADIUS_X = 0.54f;
constexpr float RADIUS_Y = 0.37f;
constexpr float RADIUS_Z = 0.4f;
constexpr float EYE_DEPTH = 0.012f;
constexpr float EYE_SIZE = 0.07f; // angular radius, radians
constexpr float FLESH_INSET = 0.005f;

const Noise SHAPE_NOISE(401);
const Noise PAINT_NOISE(402);

// Directions of the eyes, scattered over the tuber (fixed, so the bake is reproducible).
const std::array<engine::Vector3, 7> EYES = {{
    {0.92f, 0.3f, 0.25f}, {-0.85f, 0.2f, -0.45f}, {0.2f, 0.75f, -0.62f}, {-0.3f, -0.5f, 0.8f},
    {0.45f, -0.2f, -0.87f}, {-0.6f, 0.7f, 0.35f}, {0.1f, -0.8f, -0.55f},
}};

// 1 at an eye's centre, falling to 0 at its rim.
float Eye(const engine::Vector3& d) {
    float e = 0.0f;
    for (const engine::Vector3& eye : EYES) {
        const float angle = std::acos(std::clamp(glm::dot(d, glm::normalize(eye)), -1.0f, 1.0f));
        e = std::max(e, SmoothStep(EYE_SIZE, 0.0f, angle));
    }
    return e;
}

float BodyRadius(const engine::Vector3& d) {
    float r = 1.0f / std::sqrt(d.x * d.x / (RADIUS_X * RADIUS_X) + d.y * d.y / (RADIUS_Y * RADIUS_Y) +
                               d.z * d.z / (RADIUS_Z * RADIUS_Z));
    r *= 1.0f + 0.07f * SHAPE_NOISE.Fractal(d * 1.3f + engine::Vector3(2.0f), 2);
    return r;
}

float SkinRadius(const engine::Vector3& d) {
    return BodyRadius(d) - EYE_DEPTH * Eye(d) + 0.0015f * SHAPE_NOISE.Fractal(d * 18.0f, 2);
}

engine::Color PaintSkin(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    engine::Color c = Mix(Hex("#B98A55"), Hex("#C69A62"), 0.5f + 0.6f * PAINT_NOISE.Fractal(d * 3.0f, 4));
    c = Shade(c, 1.0f + 0.08f * PAINT_NOISE.Fractal(d * 25.0f, 2));
    // Freckles: small dark cells; lenticels: pale dots.
    const Noise::Cell freckle = PAINT_NOISE.Cellular(d * 30.0f);
    c = Mix(c, freckle.value < 0.6f ? Hex("#8C6238") : Hex("#D8B27E"), 0.6f * SmoothStep(0.25f, 0.1f, freckle.distance));
    const float eye = Eye(d);
    c = Mix(c, Hex("#7A5230"), SmoothStep(0.1f, 0.5f, eye) * (1.0f - SmoothStep(0.7f, 0.95f, eye)));
    return Mix(c, Hex("#5C3B1E"), SmoothStep(0.8f, 1.0f, eye));
}

engine::Color PaintFlesh(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    engine::Color c = Mix(Hex("#F3E4A8"), Hex("#F7ECC0"), 0.5f + 0.6f * PAINT_NOISE.Fractal(d * 6.0f, 3));
    // Starch grain and a few pale spots where the eyes were.
    c = Shade(c, 0.97f + 0.05f * PAINT_NOISE.Fractal(d * 40.0f, 2));
    return Mix(c, Hex("#E2CF8A"), 0.6f * Eye(d));
}

} // namespace

ProduceRecipe PotatoRecipe() {
    ProduceRecipe r;
    r.name = "potato";
    r.skin = SkinRadius;
    r.flesh = [](const engine::Vector3& d) { return BodyRadius(d) - EYE_DEPTH - FLESH_INSET; };
    r.collider = BodyRadius;
    r.paintSkin = PaintSkin;
    r.paintFlesh = PaintFlesh;
    return r;
}

} // namespace bake
