// The kiwi: an ellipsoid 1.25 times as long as it is wide, standing on its long axis (which
// the fruit turns about), slightly oval across. Matte brown #7A5A36 skin with fuzz speckles and
// fine hair streaks; green flesh #8DC63F whose ends show the pale core (#EEF3C8) inside a ring
// of dark seeds, with pale rays running out from it. 0.8 wide, 1.0 tall.
#include "tools/produce/Produce.h"

#include "tools/bake/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float RADIUS_X = 0.4f;
constexpr float RADIUS_Z = 0.385f;
constexpr float HALF_LENGTH = 0.5f;
constexpr float FLESH_INSET = 0.004f;
constexpr int SEEDS_PER_ROW = 34;

const Noise SHAPE_NOISE(301);
const Noise PAINT_NOISE(302);

float KiwiRadius(const engine::Vector3& d) {
    const float theta = PolarAngle(d);
    float r = 1.0f / std::sqrt(d.x * d.x / (RADIUS_X * RADIUS_X) + d.z * d.z / (RADIUS_Z * RADIUS_Z) +
                               d.y * d.y / (HALF_LENGTH * HALF_LENGTH));
    r *= 1.0f + 0.012f * SHAPE_NOISE.Fractal(d * 1.6f, 3);
    r -= 0.01f * std::exp(-(theta / 0.15f) * (theta / 0.15f)); // the stem end is a little flat
    return r;
}

engine::Color PaintSkin(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    engine::Color c = Shade(Hex("#7A5A36"), 1.0f + 0.14f * PAINT_NOISE.Fractal(d * 4.0f, 4));
    // Hair: fine streaks along the length, and speckles of light and dark fuzz.
    const float hair = PAINT_NOISE.Fractal(engine::Vector3(d.x * 55.0f, d.y * 9.0f, d.z * 55.0f), 2);
    c = Shade(c, 1.0f + 0.12f * hair);
    const Noise::Cell speck = PAINT_NOISE.Cellular(d * 45.0f);
    const float dot = SmoothStep(0.3f, 0.12f, speck.distance);
    c = Mix(c, speck.value < 0.5f ? Hex("#A3835A") : Hex("#52391F"), 0.7f * dot);
    // Stem end: a dark scar with a lighter rim; blossom end: a pale ring round a dark point.
    c = Mix(c, Hex("#9A7A50"), 0.5f * SmoothStep(0.12f, 0.07f, theta) * SmoothStep(0.03f, 0.06f, theta));
    c = Mix(c, Hex("#3F2C18"), SmoothStep(0.05f, 0.03f, theta));
    c = Mix(c, Hex("#8E6E46"), 0.6f * SmoothStep(0.1f, 0.05f, PI - theta));
    return Mix(c, Hex("#3A2814"), SmoothStep(0.03f, 0.015f, PI - theta));
}

// Darkness of the seeds near a point `alpha` from the nearest pole at longitude `phi`: two
// staggered rows of small ellipses, long along the meridian, each jittered by its own hash.
float Seeds(float alpha, float phi, bool top) {
    float seed = 0.0f;
    for (int row = 0; row < 2; ++row) {
        const float rowAlpha = 0.3f + 0.055f * float(row);
        const float offset = 0.5f * float(row);
        const float slot = phi / (2.0f * PI) * float(SEEDS_PER_ROW) - offset;
        for (int k = int(std::floor(slot)) - 1; k <= int(std::floor(slot)) + 1; ++k) {
            const int key = (k % SEEDS_PER_ROW + SEEDS_PER_ROW) % SEEDS_PER_ROW;
            const float jitterA = (PAINT_NOISE.Hash01(key, row, top ? 1 : 2) - 0.5f) * 0.03f;
            const float jitterP = (PAINT_NOISE.Hash01(key, row, top ? 3 : 4) - 0.5f) * 0.5f;
            const float centre = (float(k) + offset + 0.5f + jitterP) / float(SEEDS_PER_ROW) * 2.0f * PI;
            const float along = (alpha - rowAlpha - jitterA) / 0.022f;
            const float across = (phi - centre) * std::sin(alpha) / 0.009f;
            seed = std::max(seed, SmoothStep(1.0f, 0.6f, std::sqrt(along * along + across * across)));
        }
    }
    return seed;
}

engine::Color PaintFlesh(const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    const float theta = PolarAngle(d);
    const bool top = theta < PI * 0.5f;
    const float alpha = top ? theta : PI - theta; // from the nearest end
    const float phi = Longitude(d);
    engine::Color c = Mix(Hex("#8DC63F"), Hex("#7DB834"), 0.5f + 0.7f * PAINT_NOISE.Fractal(d * 5.0f, 3));
    c = Mix(c, Hex("#A5D65A"), 0.5f * SmoothStep(0.6f, 0.25f, alpha)); // thinner, lighter toward the ends
    // Pale rays from the core, fading out toward the middle of the fruit.
    const float ray = std::pow(0.5f + 0.5f * std::cos(phi * 40.0f + 3.0f * PAINT_NOISE.Fractal(d * 3.0f, 2)), 6.0f);
    c = Mix(c, Hex("#C9E79A"), 0.55f * ray * SmoothStep(0.7f, 0.22f, alpha));
    c = Mix(c, Hex("#2B2416"), 0.9f * Seeds(alpha, phi, top));
    return Mix(c, Hex("#EEF3C8"), SmoothStep(0.24f, 0.19f, alpha));
}

} // namespace

ProduceRecipe KiwiRecipe() {
    ProduceRecipe r;
    r.name = "kiwi";
    r.skin = KiwiRadius;
    r.flesh = [](const engine::Vector3& d) { return KiwiRadius(d) - FLESH_INSET; };
    r.collider = KiwiRadius;
    r.paintSkin = PaintSkin;
    r.paintFlesh = PaintFlesh;
    return r;
}

} // namespace bake
