// The five board produce, each a solid around its slicing axis (local X) with its skin and
// flesh paintings; the looks follow the art direction's table.
//   carrot      2.0 long, 0.42 thick at the top end (-X), tapering to the tip (+X); faint rings
//   tomato      0.8 across, flattened to 0.85 along its stem axis (+Y); lobes, a green calyx
//   cucumber    2.2 long, 0.45 thick, rounded ends, faint ridges and pale stripes
//   kiwi        an ellipsoid 0.8 long and 0.62 across, fuzzy brown skin
//   strawberry  a rounded cone 0.7 long, tip at +X, yellow seeds; green sepals on the -X end
#include "tools/kitchen/Kitchen.h"

#include "tools/bake/Noise.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float PI = std::numbers::pi_v<float>;

const Noise CARROT_NOISE(1101);
const Noise TOMATO_NOISE(1102);
const Noise CUCUMBER_NOISE(1103);
const Noise KIWI_NOISE(1104);
const Noise STRAWBERRY_NOISE(1105);

// A cut face's point: distance from the axis as a share of the skin's (0 .. 1) and its angle.
struct Disc {
    float rho;
    float angle;
};
Disc ToDisc(const Vector2& uv) {
    const float z = (uv.x - 0.5f) * 2.0f, y = (uv.y - 0.5f) * 2.0f;
    return {std::sqrt(y * y + z * z), std::atan2(z, y)};
}

// A distance-to-ring band: 1 on the ring, 0 `width` away.
float Band(float x, float centre, float width) { return SmoothStep(width, 0.0f, std::abs(x - centre)); }

// --- Carrot ---

float CarrotRadius(float s) {
    const float top = std::min(s / 0.045f, 1.0f);
    return 0.21f * std::pow(1.0f - s, 0.8f) * std::sqrt(1.0f - (1.0f - top) * (1.0f - top));
}

Color CarrotSkin(const Vector2& uv) {
    const float x = uv.y * 2.0f, phi = uv.x * 2.0f * PI;
    const Vector3 p(x, std::cos(phi), std::sin(phi));
    Color c = Shade(Hex("#F07F13"), 1.0f + 0.08f * CARROT_NOISE.Fractal(p * Vector3(3.0f, 1.5f, 1.5f), 3));
    // Faint rings across the root, broken up around it.
    const float ring = CARROT_NOISE.Fractal(Vector3(x * 22.0f, p.y * 0.8f, p.z * 0.8f), 2);
    c = Mix(c, Hex("#C85F0A"), 0.45f * SmoothStep(0.25f, 0.55f, ring));
    c = Mix(c, Hex("#F79A3A"), 0.25f * SmoothStep(-0.3f, -0.6f, ring));
    // The green top at the -X end.
    return Mix(c, Hex("#7C8F2A"), SmoothStep(0.035f, 0.012f, uv.y));
}

Color CarrotFlesh(const Vector2& uv) {
    const Disc d = ToDisc(uv);
    Color c = Mix(Hex("#F8C45E"), Hex("#F39A2E"), SmoothStep(0.36f, 0.5f, d.rho));
    c = Mix(c, Hex("#E98416"), 0.6f * Band(d.rho, 0.5f, 0.04f));   // the ring round the core
    c = Mix(c, Hex("#EC8A1F"), SmoothStep(0.86f, 0.97f, d.rho));   // just under the skin
    c = Mix(c, Hex("#D86C0C"), SmoothStep(0.96f, 1.0f, d.rho));
    // Fine rays out from the core.
    const float rays = std::abs(std::sin(d.angle * 9.0f + 2.0f * CARROT_NOISE.Gradient(Vector3(d.rho * 3.0f, 0.0f, 0.0f))));
    return Mix(c, Hex("#F8B04A"), 0.18f * SmoothStep(0.9f, 1.0f, rays) * SmoothStep(0.5f, 0.6f, d.rho));
}

// --- Tomato ---

constexpr float TOMATO_RADIUS = 0.4f;
constexpr float TOMATO_FLATTEN = 0.85f;

// Direction from the tomato's centre at axis position x and angle phi (unflattened).
Vector3 TomatoDirection(float x, float phi) {
    const float ax = std::clamp(x / TOMATO_RADIUS, -1.0f, 1.0f);
    const float across = std::sqrt(std::max(0.0f, 1.0f - ax * ax));
    return Vector3(ax, across * std::cos(phi), across * std::sin(phi));
}

float TomatoRelief(float x, float phi) {
    const Vector3 d = TomatoDirection(x, phi);
    const float around = std::atan2(d.z, d.x);
    const float side = std::sqrt(d.x * d.x + d.z * d.z);
    float f = 1.0f + 0.03f * std::cos(5.0f * around) * side * side;
    f -= 0.09f * std::exp(-(1.0f - d.y) * 18.0f); // the stem dimple on top
    return f + 0.006f * TOMATO_NOISE.Gradient(d * 3.0f);
}

Color TomatoSkin(const Vector2& uv) {
    const float x = -TOMATO_RADIUS + uv.y * 2.0f * TOMATO_RADIUS;
    const Vector3 d = TomatoDirection(x, uv.x * 2.0f * PI);
    Color c = Shade(Hex("#D7261E"), 1.0f + 0.08f * TOMATO_NOISE.Fractal(d * 3.0f, 3));
    c = Mix(c, Hex("#E8452A"), 0.3f * SmoothStep(0.2f, -0.6f, d.y)); // riper, lighter below
    // The calyx: a five-pointed green star round the stem.
    const float fromTop = std::acos(std::clamp(d.y, -1.0f, 1.0f));
    const float around = std::atan2(d.z, d.x);
    const float star = 0.12f + 0.26f * std::pow(std::abs(std::cos(2.5f * around)), 3.0f);
    c = Mix(c, Hex("#8A2016"), 0.5f * SmoothStep(star + 0.1f, star, fromTop)); // shadow under it
    c = Mix(c, Hex("#4E8A2A"), SmoothStep(star + 0.02f, star - 0.02f, fromTop));
    return Mix(c, Hex("#6FA83B"), SmoothStep(0.07f, 0.04f, fromTop));
}

Color TomatoFlesh(const Vector2& uv) {
    const Disc d = ToDisc(uv);
    Color c = Mix(Hex("#F07A62"), Hex("#E9462E"), SmoothStep(0.16f, 0.26f, d.rho));
    // Three seed chambers of pale jelly between the walls, each with its seeds.
    const float sector = 2.0f * PI / 3.0f;
    const float a = std::fmod(d.angle + 2.0f * PI + sector * 0.5f, sector) - sector * 0.5f; // from a chamber's middle
    const float inside = std::min({d.rho - 0.24f, 0.8f - d.rho, (0.5f * sector - std::abs(a)) * d.rho - 0.07f});
    const float inChamber = SmoothStep(-0.01f, 0.03f, inside);
    c = Mix(c, Hex("#F6A89B"), 0.92f * inChamber);
    c = Mix(c, Hex("#FAC9BD"), 0.5f * SmoothStep(0.03f, 0.12f, inside));
    const Noise::Cell seed = TOMATO_NOISE.Cellular(Vector3(uv.x * 28.0f, uv.y * 28.0f, 0.0f));
    c = Mix(c, Hex("#EBC04A"), SmoothStep(0.02f, 0.05f, inside) * SmoothStep(0.3f, 0.17f, seed.distance));
    c = Mix(c, Hex("#C81E16"), SmoothStep(0.95f, 1.0f, d.rho)); // the skin's edge
    return c;
}

// --- Cucumber ---

constexpr float CUCUMBER_HALF_LENGTH = 1.1f;
constexpr float CUCUMBER_RADIUS = 0.225f;

Vector2 CucumberMeridian(float t) {
    const float a = PI * t;
    const float c = std::cos(a), s = std::sin(a);
    const float p = 2.0f / 5.0f; // a superellipse: long straight sides, round ends
    const float x = -CUCUMBER_HALF_LENGTH * std::copysign(std::pow(std::abs(c), p), c);
    const float taper = 1.0f - 0.06f * SmoothStep(0.3f, 1.0f, x / CUCUMBER_HALF_LENGTH); // narrower at the stem end
    return {x, CUCUMBER_RADIUS * taper * std::pow(std::max(s, 0.0f), p)};
}

float CucumberRelief(float x, float phi) {
    return 1.0f + 0.018f * std::cos(9.0f * phi) +
           0.012f * SmoothStep(0.35f, 0.7f, CUCUMBER_NOISE.Cellular(Vector3(x * 9.0f, std::cos(phi) * 2.5f, std::sin(phi) * 2.5f)).distance * -1.0f + 1.0f);
}

Color CucumberSkin(const Vector2& uv) {
    const float x = (uv.y * 2.0f - 1.0f) * CUCUMBER_HALF_LENGTH, phi = uv.x * 2.0f * PI;
    const Vector3 p(x, std::cos(phi), std::sin(phi));
    Color c = Shade(Hex("#2F6B2A"), 1.0f + 0.1f * CUCUMBER_NOISE.Fractal(p * Vector3(2.0f, 1.2f, 1.2f), 3));
    // Pale stripes along the length, fading toward the middle of each end.
    const float wobble = 0.35f * CUCUMBER_NOISE.Fractal(Vector3(x * 2.5f, p.y, p.z), 2);
    const float stripe = std::abs(std::sin(phi * 4.5f + wobble));
    c = Mix(c, Hex("#7FA653"), 0.55f * SmoothStep(0.8f, 0.97f, stripe) * SmoothStep(1.0f, 0.75f, std::abs(x) / CUCUMBER_HALF_LENGTH));
    // Pale bumps.
    const Noise::Cell bump = CUCUMBER_NOISE.Cellular(Vector3(x * 9.0f, p.y * 2.5f, p.z * 2.5f));
    c = Mix(c, Hex("#A9C77A"), 0.5f * SmoothStep(0.18f, 0.05f, bump.distance));
    // The ends: a yellowish blossom end (-X), a brown stem scar (+X).
    c = Mix(c, Hex("#8C9A3A"), 0.6f * SmoothStep(0.04f, 0.005f, uv.y));
    return Mix(c, Hex("#6B5A2A"), SmoothStep(0.012f, 0.003f, 1.0f - uv.y));
}

Color CucumberFlesh(const Vector2& uv) {
    const Disc d = ToDisc(uv);
    Color c = Mix(Hex("#E2F1C4"), Hex("#CFE8A9"), SmoothStep(0.4f, 0.6f, d.rho));
    c = Mix(c, Hex("#A9D27A"), SmoothStep(0.8f, 0.93f, d.rho));
    c = Mix(c, Hex("#2F6B2A"), SmoothStep(0.93f, 0.985f, d.rho)); // the skin's edge
    // Three seed cavities round the core, each with a ring of pale seeds.
    const float lobe = 0.48f + 0.07f * std::cos(3.0f * d.angle);
    c = Mix(c, Hex("#AED386"), 0.85f * Band(d.rho, lobe, 0.07f));
    const float sector = 2.0f * PI / 14.0f;
    const float a = std::fmod(d.angle + 2.0f * PI, sector) - sector * 0.5f;
    const Vector2 q(a * lobe * 3.0f, (d.rho - lobe) * 1.2f);
    const float seed = glm::length(Vector2(q.x / 0.055f, q.y / 0.075f));
    c = Mix(c, Hex("#8DBB63"), SmoothStep(1.35f, 1.1f, seed) * SmoothStep(0.9f, 1.1f, seed));
    return Mix(c, Hex("#F6FAE6"), SmoothStep(1.0f, 0.7f, seed));
}

// --- Kiwi ---

constexpr float KIWI_HALF_LENGTH = 0.4f;
constexpr float KIWI_RADIUS = 0.31f;

Color KiwiSkin(const Vector2& uv) {
    const float x = (uv.y * 2.0f - 1.0f), phi = uv.x * 2.0f * PI;
    const Vector3 p(x * 1.3f, std::cos(phi), std::sin(phi));
    Color c = Shade(Hex("#7A5A36"), 1.0f + 0.14f * KIWI_NOISE.Fractal(p * 3.0f, 4));
    const float hair = KIWI_NOISE.Fractal(Vector3(p.x * 14.0f, p.y * 40.0f, p.z * 40.0f), 2);
    c = Shade(c, 1.0f + 0.12f * hair);
    const Noise::Cell speck = KIWI_NOISE.Cellular(p * 30.0f);
    c = Mix(c, speck.value < 0.5f ? Hex("#A3835A") : Hex("#4E361D"), 0.7f * SmoothStep(0.3f, 0.12f, speck.distance));
    // The dark stem scar (-X) and blossom point (+X).
    c = Mix(c, Hex("#3F2C18"), SmoothStep(0.03f, 0.012f, uv.y));
    return Mix(c, Hex("#3A2814"), SmoothStep(0.02f, 0.008f, 1.0f - uv.y));
}

Color KiwiFlesh(const Vector2& uv) {
    const Disc d = ToDisc(uv);
    Color c = Mix(Hex("#B3DA6A"), Hex("#8DC63F"), SmoothStep(0.35f, 0.7f, d.rho));
    c = Mix(c, Hex("#7DB536"), SmoothStep(0.85f, 0.95f, d.rho));
    c = Mix(c, Hex("#6B5030"), SmoothStep(0.95f, 0.99f, d.rho)); // the thin brown skin
    // Pale rays from the core.
    const float rays = std::abs(std::sin(d.angle * 18.0f + 0.8f * KIWI_NOISE.Gradient(Vector3(d.rho * 4.0f, d.angle, 0.0f))));
    c = Mix(c, Hex("#C8E494"), 0.45f * SmoothStep(0.85f, 1.0f, rays) * SmoothStep(0.25f, 0.4f, d.rho) * SmoothStep(0.85f, 0.6f, d.rho));
    // A ring of dark seeds round the core, each a small teardrop pointing out.
    const float sector = 2.0f * PI / 34.0f;
    const int k = int(std::floor((d.angle + PI) / sector));
    const float jitter = KIWI_NOISE.Hash01(k, 3, 1);
    const float a = std::fmod(d.angle + PI, sector) - sector * 0.5f;
    const float ringRadius = 0.32f + 0.05f * jitter;
    const Vector2 q(a * ringRadius / 0.5f, d.rho - ringRadius);
    const float seed = glm::length(Vector2(q.x / 0.022f, q.y / 0.05f));
    c = Mix(c, Hex("#1E1A10"), SmoothStep(1.0f, 0.75f, seed));
    // The pale core.
    const float core = d.rho / (0.2f + 0.025f * std::cos(2.0f * d.angle));
    return Mix(c, Hex("#EEF3C8"), SmoothStep(1.0f, 0.8f, core));
}

// --- Strawberry ---

constexpr float STRAWBERRY_HALF_LENGTH = 0.35f;
constexpr float STRAWBERRY_RADIUS = 0.3f;
constexpr int SEED_COLUMNS = 16;
constexpr int SEED_ROWS = 11;

Vector2 StrawberryMeridian(float t) {
    const float a = PI * t;
    const float x = -STRAWBERRY_HALF_LENGTH * std::cos(a);
    const float s = (x + STRAWBERRY_HALF_LENGTH) / (2.0f * STRAWBERRY_HALF_LENGTH); // 0 at the calyx, 1 at the tip
    const float blunt = std::pow(std::max(std::sin(a), 0.0f), 0.55f + 0.4f * s);
    return {x, STRAWBERRY_RADIUS * blunt * (1.12f - 0.62f * s * s)};
}

// Distance to the nearest seed, in seed spacings: the seeds sit in staggered rows around
// (u) and along (v) the berry, each jittered by its own hash.
float SeedDistance(const Vector2& uv) {
    const float across = uv.x * float(SEED_COLUMNS), along = uv.y * float(SEED_ROWS);
    const int row = int(std::floor(along));
    float best = 10.0f;
    for (int r = row - 1; r <= row + 1; ++r) {
        const float offset = (r % 2 == 0) ? 0.0f : 0.5f;
        const int col = int(std::floor(across - offset));
        for (int k = col - 1; k <= col + 1; ++k) {
            const int wrapped = ((k % SEED_COLUMNS) + SEED_COLUMNS) % SEED_COLUMNS;
            const float cx = float(k) + 0.5f + offset + 0.35f * (STRAWBERRY_NOISE.Hash01(wrapped, r, 0) - 0.5f);
            const float cy = float(r) + 0.5f + 0.3f * (STRAWBERRY_NOISE.Hash01(wrapped, r, 1) - 0.5f);
            best = std::min(best, glm::length(Vector2(across - cx, (along - cy) * 0.8f)));
        }
    }
    return best;
}

Color StrawberrySkin(const Vector2& uv) {
    const float phi = uv.x * 2.0f * PI;
    const Vector3 p(uv.y * 2.0f, std::cos(phi), std::sin(phi));
    Color c = Shade(Hex("#D1192F"), 1.0f + 0.08f * STRAWBERRY_NOISE.Fractal(p * 2.5f, 3));
    c = Mix(c, Hex("#E8505A"), 0.35f * SmoothStep(0.8f, 1.0f, uv.y)); // a paler tip
    const float seed = SeedDistance(uv);
    const float visible = SmoothStep(0.02f, 0.08f, uv.y) * SmoothStep(1.0f, 0.95f, uv.y);
    c = Mix(c, Hex("#A0101F"), 0.7f * visible * SmoothStep(0.3f, 0.18f, seed)); // each seed's pit
    c = Mix(c, Hex("#F2D04A"), visible * SmoothStep(0.17f, 0.1f, seed));
    // Under the sepals: pale.
    return Mix(c, Hex("#C9C56A"), SmoothStep(0.022f, 0.008f, uv.y));
}

Color StrawberryFlesh(const Vector2& uv) {
    const Disc d = ToDisc(uv);
    Color c = Mix(Hex("#FCE6E4"), Hex("#F7A2A8"), SmoothStep(0.2f, 0.45f, d.rho));
    c = Mix(c, Hex("#F26B7A"), SmoothStep(0.45f, 0.75f, d.rho));
    c = Mix(c, Hex("#D1192F"), SmoothStep(0.85f, 0.98f, d.rho));
    // Pale strands from the core to the skin.
    const float strands = std::abs(std::sin(d.angle * 7.0f + 1.2f * STRAWBERRY_NOISE.Gradient(Vector3(d.rho * 3.0f, 0.0f, 1.0f))));
    return Mix(c, Hex("#FBD3D6"), 0.5f * SmoothStep(0.9f, 1.0f, strands) * SmoothStep(0.3f, 0.5f, d.rho) * SmoothStep(0.9f, 0.7f, d.rho));
}

// Sepals: six flat leaves out from the -X end over the shoulders, and a short stem.
void StrawberryCalyx(KitMesh& m, const ProduceSolid& solid) {
    constexpr int LEAVES = 6;
    constexpr int STEPS = 8;
    const float x0 = solid.xMin();
    for (int leaf = 0; leaf < LEAVES; ++leaf) {
        const float phi = 2.0f * PI * (float(leaf) + 0.3f * STRAWBERRY_NOISE.Hash01(leaf, 0, 7)) / float(LEAVES);
        const float reach = 0.19f + 0.05f * STRAWBERRY_NOISE.Hash01(leaf, 1, 7);
        const Color green = Mix(Hex("#3E8A2E"), Hex("#5FA63A"), STRAWBERRY_NOISE.Hash01(leaf, 2, 7));
        // A leaf along s (0 at the stem, 1 at its point), w across, lying on the surface.
        std::vector<std::vector<std::uint32_t>> rows;
        const std::uint32_t first = m.vertexCount();
        for (int i = 0; i <= STEPS; ++i) {
            const float s = float(i) / float(STEPS);
            const float width = 0.06f * std::sin(PI * std::pow(s, 0.7f)) * (1.0f - 0.3f * s);
            const float thick = 0.006f * (1.0f - s) + 0.001f;
            std::vector<std::uint32_t> ring;
            for (const Vector2 q : {Vector2(-width, 0.0f), Vector2(0.0f, thick), Vector2(width, 0.0f), Vector2(0.0f, -thick)})
                ring.push_back(m.AddVertex(Vector3(s, q.x, q.y), green));
            ring.push_back(ring.front());
            rows.push_back(std::move(ring));
        }
        m.AddGrid(rows, [](const Vector3& p) { return Vector3(0.0f, p.y, p.z); });
        // Lay it over the shoulder: point s of the leaf sits where the berry's radius is
        // its distance from the axis, lifted off the skin and curling up at its point.
        m.Map(first, [&](const Vector3& p) {
            const float s = std::clamp(p.x, 0.0f, 1.0f);
            const float rho = 0.015f + reach * s;
            float along = x0;
            while (along < x0 + 0.3f && solid.Radius(along) < rho) along += 0.002f;
            const float r = rho + p.z * 0.4f;
            const float a = phi + p.y / std::max(rho, 0.03f);
            return Vector3(along - 0.008f - 0.035f * s * s + p.z, r * std::cos(a), r * std::sin(a));
        });
    }
    // The stem: a short tube out of -X.
    std::vector<std::vector<std::uint32_t>> rows;
    const Color stem = Hex("#4F8A2E");
    for (int i = 0; i <= 3; ++i) {
        const float x = x0 + 0.01f - 0.025f * float(i);
        const float r = i == 3 ? 0.0f : 0.014f;
        std::vector<std::uint32_t> ring;
        for (int k = 0; k < 8; ++k) {
            const float a = 2.0f * PI * float(k) / 8.0f;
            ring.push_back(m.AddVertex(Vector3(x, r * std::cos(a), r * std::sin(a)), stem));
        }
        ring.push_back(ring.front());
        rows.push_back(std::move(ring));
    }
    m.AddGrid(rows, [](const Vector3& p) { return Vector3(0.0f, p.y, p.z); });
}

} // namespace

ProduceShape CarrotShape() {
    ProduceShape s;
    s.name = "carrot";
    s.title = "Carrot";
    s.meridian = [](float t) { return Vector2(-1.0f + 2.0f * t, CarrotRadius(t)); };
    s.relief = [](float x, float phi) {
        return 1.0f + 0.025f * CARROT_NOISE.Gradient(Vector3(x * 11.0f, std::cos(phi) * 1.5f, std::sin(phi) * 1.5f));
    };
    s.segments = 40;
    s.paintSkin = CarrotSkin;
    s.paintFlesh = CarrotFlesh;
    s.skinGlossiness = 0.3f;
    s.fleshGlossiness = 0.35f;
    s.thickness = 0.12f;
    s.parts = 10;
    s.firstCut = 0.5f;
    s.plateSlices = 6;
    s.plateCentre = -0.35f;
    return s;
}

ProduceShape TomatoShape() {
    ProduceShape s;
    s.name = "tomato";
    s.title = "Tomato";
    s.meridian = [](float t) { return Vector2(-TOMATO_RADIUS * std::cos(PI * t), TOMATO_RADIUS * std::sin(PI * t)); };
    s.stretchY = TOMATO_FLATTEN;
    s.relief = TomatoRelief;
    s.segments = 56;
    s.paintSkin = TomatoSkin;
    s.paintFlesh = TomatoFlesh;
    s.skinGlossiness = 0.8f;
    s.fleshGlossiness = 0.55f;
    s.thickness = 0.11f;
    s.parts = 6;
    s.firstCut = 0.22f;
    s.plateSlices = 4;
    s.plateCentre = 0.0f;
    return s;
}

ProduceShape CucumberShape() {
    ProduceShape s;
    s.name = "cucumber";
    s.title = "Cucumber";
    s.meridian = CucumberMeridian;
    s.relief = CucumberRelief;
    s.segments = 54;
    s.paintSkin = CucumberSkin;
    s.paintFlesh = CucumberFlesh;
    s.skinGlossiness = 0.5f;
    s.fleshGlossiness = 0.45f;
    s.thickness = 0.12f;
    s.parts = 11;
    s.firstCut = 0.54f;
    s.plateSlices = 6;
    s.plateCentre = 0.0f;
    return s;
}

ProduceShape KiwiShape() {
    ProduceShape s;
    s.name = "kiwi";
    s.title = "Kiwi";
    s.meridian = [](float t) { return Vector2(-KIWI_HALF_LENGTH * std::cos(PI * t), KIWI_RADIUS * std::sin(PI * t)); };
    s.stretchZ = 0.97f;
    s.relief = [](float x, float phi) {
        return 1.0f + 0.01f * KIWI_NOISE.Fractal(Vector3(x * 4.0f, std::cos(phi) * 1.5f, std::sin(phi) * 1.5f), 2);
    };
    s.segments = 48;
    s.paintSkin = KiwiSkin;
    s.paintFlesh = KiwiFlesh;
    s.skinGlossiness = 0.06f;
    s.fleshGlossiness = 0.5f;
    s.thickness = 0.11f;
    s.parts = 6;
    s.firstCut = 0.22f;
    s.plateSlices = 4;
    s.plateCentre = 0.0f;
    return s;
}

ProduceShape StrawberryShape() {
    ProduceShape s;
    s.name = "strawberry";
    s.title = "Strawberry";
    s.meridian = StrawberryMeridian;
    s.relief = [](float x, float phi) {
        return 1.0f + 0.012f * STRAWBERRY_NOISE.Fractal(Vector3(x * 6.0f, std::cos(phi) * 2.0f, std::sin(phi) * 2.0f), 2);
    };
    s.segments = 48;
    s.paintSkin = StrawberrySkin;
    s.paintFlesh = StrawberryFlesh;
    s.decorateLowEnd = StrawberryCalyx;
    s.skinGlossiness = 0.65f;
    s.fleshGlossiness = 0.5f;
    s.thickness = 0.1f;
    s.parts = 5;
    s.firstCut = 0.15f;
    s.plateSlices = 4;
    s.plateCentre = -0.06f;
    return s;
}

std::vector<ProduceShape> BoardProduceShapes() {
    return {CarrotShape(), TomatoShape(), CucumberShape(), KiwiShape(), StrawberryShape()};
}

} // namespace bake
