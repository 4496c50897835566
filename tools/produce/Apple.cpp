// The apple: a sphere a little wider at the shoulders, pinched into a stem cavity at the top
// and a shallower calyx at the bottom, with five soft lobes around the calyx. Glossy red
// (#C8202A to #E8503A) with yellow-green streaks (#B5C542) running stem to calyx, strongest on
// the shaded side, pale lenticel dots; cream flesh (#F4EAC8). 1.0 wide, 0.85 tall.
#include "tools/produce/Produce.h"

#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Noise.h"
#include "tools/bake/Shapes.h"

#include <cmath>
#include <numbers>

namespace bake {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float WIDTH_RADIUS = 0.5f;
constexpr float HEIGHT_RADIUS = 0.47f;
constexpr float STEM_CAVITY_DEPTH = 0.075f;
constexpr float CALYX_DEPTH = 0.04f;
constexpr float FLESH_INSET = 0.006f;

const Noise SHAPE_NOISE(101);
const Noise PAINT_NOISE(102);

float Ellipsoid(const engine::Vector3& d, float a, float b) {
    return 1.0f / std::sqrt((d.x * d.x + d.z * d.z) / (a * a) + d.y * d.y / (b * b));
}

float AppleRadius(const engine::Vector3& d) {
    const float theta = PolarAngle(d);
    float r = Ellipsoid(d, WIDTH_RADIUS, HEIGHT_RADIUS);
    r *= 1.0f + 0.07f * d.y * (1.0f - d.y * d.y); // shoulders above the middle
    const float lobes = SmoothStep(0.1f, -0.6f, d.y) * (1.0f - d.y * d.y);
    r *= 1.0f + 0.018f * std::cos(5.0f * Longitude(d)) * lobes;
    r *= 1.0f + 0.01f * SHAPE_NOISE.Fractal(d * 1.7f, 3);
    r -= STEM_CAVITY_DEPTH * std::exp(-(theta / 0.38f) * (theta / 0.38f));
    r -= CALYX_DEPTH * std::exp(-((PI - theta) / 0.33f) * ((PI - theta) / 0.33f));
    return r;
}

engine::Color PaintSkin(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    engine::Color c = Mix(Hex("#C8202A"), Hex("#E8503A"), 0.5f + 0.7f * PAINT_NOISE.Fractal(d * 3.0f, 4));

    // Streaks: thin threads of noise stretched along the stem axis, gathered in patches that
    // are most common on the side away from the sun.
    const float shadeSide = Clamp01(0.5f - 0.5f * glm::dot(d, glm::normalize(engine::Vector3(-0.6f, 0.2f, 0.8f))) +
                                    0.3f * PAINT_NOISE.Fractal(d * 2.2f + engine::Vector3(7.0f), 3));
    const float patch = PAINT_NOISE.Fractal(engine::Vector3(d.x * 5.0f, d.y * 1.2f, d.z * 5.0f), 3);
    const float threads = PAINT_NOISE.Fractal(engine::Vector3(d.x * 42.0f, d.y * 4.0f, d.z * 42.0f), 2);
    const float streakAmount = SmoothStep(0.05f, 0.4f, patch + 0.5f * shadeSide - 0.2f);
    c = Mix(c, Hex("#D8643A"), 0.35f * streakAmount * SmoothStep(-0.1f, 0.1f, threads)); // a warm halo round them
    c = Mix(c, Hex("#B5C542"), 0.8f * streakAmount * SmoothStep(-0.08f, 0.22f, threads));

    // Lenticels: sparse pale dots.
    const Noise::Cell cell = PAINT_NOISE.Cellular(d * 45.0f);
    if (cell.value < 0.55f) c = Mix(c, Hex("#F2D58A"), 0.6f * SmoothStep(0.11f, 0.05f, cell.distance));

    // Russet in the stem cavity, dark calyx at the bottom.
    c = Mix(c, Hex("#8A7A3A"), SmoothStep(0.34f, 0.1f, theta) * (0.7f + 0.3f * threads));
    c = Mix(c, Hex("#4E3F24"), SmoothStep(0.16f, 0.05f, PI - theta));
    return c;
}

engine::Color PaintFlesh(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    engine::Color c = Mix(Hex("#F4EAC8"), Hex("#EADBA6"), 0.5f + 0.8f * PAINT_NOISE.Fractal(d * 6.0f + engine::Vector3(3.0f), 3));
    c = Mix(c, Hex("#FBF5DE"), 0.5f * SmoothStep(0.05f, 0.12f, PAINT_NOISE.Cellular(d * 60.0f).distance - 0.2f));
    // The stem and calyx ends of the core show through as a faint green-brown.
    const float ends = std::max(SmoothStep(0.28f, 0.08f, theta), SmoothStep(0.22f, 0.06f, PI - theta));
    return Mix(c, Hex("#C9C08A"), 0.6f * ends);
}

// A short, slightly bent stem rising from the bottom of the cavity, thinner toward its tip.
engine::Mesh Stem() {
    const float base = AppleRadius({0.0f, 1.0f, 0.0f}) - 0.01f;
    std::vector<engine::Vector3> path;
    std::vector<float> radii;
    constexpr int STATIONS = 10;
    for (int i = 0; i <= STATIONS; ++i) {
        const float t = float(i) / float(STATIONS);
        path.emplace_back(0.035f * t * t, base + 0.15f * t, 0.012f * t);
        radii.push_back(0.016f - 0.006f * t + (i == STATIONS ? 0.002f : 0.0f));
    }
    MeshBuilder b;
    LoftOptions options;
    options.capStart = false; // hidden in the cavity
    options.sideColor = [](std::size_t side) { return Mix(Hex("#6B4A2B"), Hex("#5A3C22"), float(side % 3) / 2.0f); };
    options.capColor = Hex("#8C6A44");
    Loft(b, TubeRings(path, radii, 10), options);
    return b.Build("stem", false, true);
}

} // namespace

ProduceRecipe AppleRecipe() {
    ProduceRecipe r;
    r.name = "apple";
    r.skin = AppleRadius;
    r.flesh = [](const engine::Vector3& d) { return AppleRadius(d) - FLESH_INSET; };
    r.collider = AppleRadius;
    r.paintSkin = PaintSkin;
    r.paintFlesh = PaintFlesh;
    r.extras.push_back(Stem());
    return r;
}

} // namespace bake
