// The peel's floating markers: a small domed star (#FFD54A, 0.1 across) and a "+1" card
// (0.12 square) with its texture (white glyphs, soft dark outline for legibility over any
// backdrop); both face -Z, toward a camera looking along +Z. And the interface's star, coin and shimmer icons, the
// tutorial prompt's pointing hand, and the confetti's plain square.
#include "tools/props/Props.h"

#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float PI = std::numbers::pi_v<float>;
constexpr int STAR_POINTS = 5;
constexpr int GLYPH_TEXELS = 128;

engine::Mesh Star() {
    MeshBuilder b;
    const engine::Color gold = Hex("#FFD54A");
    // The centre stands out toward the viewer so the facets catch the light.
    const std::uint32_t centre = b.AddVertex(Vector3(0.0f, 0.0f, -0.012f), Hex("#FFE27A"));
    std::vector<std::uint32_t> rim;
    for (int k = 0; k < 2 * STAR_POINTS; ++k) {
        const float a = PI * 0.5f - PI * float(k) / float(STAR_POINTS); // clockwise from the top
        const float r = k % 2 == 0 ? 0.05f : 0.021f;
        rim.push_back(b.AddVertex(Vector3(r * std::cos(a), r * std::sin(a), 0.0f), gold));
    }
    for (std::size_t k = 0; k < rim.size(); ++k) b.AddTriangle(centre, rim[k], rim[(k + 1) % rim.size()]);
    return b.Build("star", false, true);
}

engine::Mesh PlusOneCard() {
    MeshBuilder b;
    Quad(b, Vector3(0.0f), Vector3(0.06f, 0, 0), Vector3(0, 0.06f, 0), 1, [](const Vector2&) { return engine::Color::White(); });
    return b.Build("plus_one", true, true);
}

// Signed distance to a box of half size `half` centred at `centre`, turned by `angle`.
float BoxDistance(Vector2 p, Vector2 centre, Vector2 half, float angle = 0.0f) {
    p -= centre;
    const float c = std::cos(angle), s = std::sin(angle);
    p = Vector2(c * p.x + s * p.y, -s * p.x + c * p.y);
    const Vector2 q = glm::abs(p) - half;
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

// The "+1" glyphs as a distance field, in texture units.
float GlyphDistance(const Vector2& p) {
    float d = BoxDistance(p, {0.29f, 0.5f}, {0.15f, 0.04f});
    d = std::min(d, BoxDistance(p, {0.29f, 0.5f}, {0.04f, 0.15f}));
    d = std::min(d, BoxDistance(p, {0.68f, 0.5f}, {0.045f, 0.25f}));
    d = std::min(d, BoxDistance(p, {0.615f, 0.69f}, {0.085f, 0.035f}, -0.6f));
    return std::min(d, BoxDistance(p, {0.68f, 0.27f}, {0.12f, 0.035f}));
}

// A white shape over a translucent dark outline, from its distance field `d` (negative
// inside): the outline's strength, and the distances outside the edge where it is gone and
// where it is full. Colour stays white where the outline fades so that filtering at the
// shape's edge does not darken it twice.
engine::Color OutlinedWhite(float d, float strength, float outerEdge, float innerEdge) {
    const float texel = 1.0f / float(GLYPH_TEXELS);
    const float fill = SmoothStep(texel, -texel, d);
    const float outline = strength * SmoothStep(outerEdge, innerEdge, d);
    const float alpha = fill + outline * (1.0f - fill);
    const float white = alpha > 0.0f ? fill / alpha : 1.0f;
    return {white, white, white, alpha};
}

engine::Color PaintPlusOne(const Vector2& uv) {
    return OutlinedWhite(GlyphDistance(uv), 0.5f, 0.05f, 0.02f);
}

// Distance to a five-pointed star centred in the texture (negative inside), texture units.
float StarDistance(Vector2 p) {
    p -= Vector2(0.5f, 0.48f);
    // Fold the plane into one tenth of the star: the point's angle from the nearest tip.
    const float sector = PI / float(STAR_POINTS);
    float a = std::atan2(p.x, p.y);
    a = std::fmod(std::abs(a) + sector, 2.0f * sector) - sector;
    const Vector2 q = glm::length(p) * Vector2(std::sin(std::abs(a)), std::cos(a));
    // The edge from the tip (0, outer) to the notch at angle `sector`, radius `inner`.
    const Vector2 tip(0.0f, 0.44f);
    const Vector2 notch = 0.2f * Vector2(std::sin(sector), std::cos(sector));
    const Vector2 edge = notch - tip, rel = q - tip;
    const float h = std::clamp(glm::dot(rel, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    const float d = glm::length(rel - edge * h);
    const float side = edge.x * rel.y - edge.y * rel.x; // > 0 outside the edge
    return side > 0.0f ? d : -d;
}

// The interface's star icon: white (tinted by the image colour), a soft dark rim.
engine::Color PaintStarIcon(const Vector2& uv) {
    return OutlinedWhite(StarDistance(uv), 0.45f, 0.045f, 0.015f);
}

// The coin counter's icon: a gold disc (#F5C542) with a raised rim, a darker inner ring and
// an embossed star, lit from the upper left.
engine::Color PaintCoinIcon(const Vector2& uv) {
    const Vector2 p = uv - Vector2(0.5f);
    const float r = glm::length(p);
    const float texel = 1.0f / float(GLYPH_TEXELS);
    const float alpha = SmoothStep(0.47f + texel, 0.47f - texel, r);
    // Light from the upper left: brighter where the surface tilts toward it.
    const float rim = SmoothStep(0.36f, 0.39f, r);
    const Vector2 tilt = r > 0.0f ? p / r : Vector2(0.0f);
    const float lit = rim * glm::dot(tilt, glm::normalize(Vector2(-1.0f, 1.0f)));
    engine::Color c = Shade(Hex("#F5C542"), 1.0f + 0.25f * lit);
    c = Mix(c, Hex("#C9951F"), SmoothStep(0.33f, 0.35f, r) * (1.0f - SmoothStep(0.35f, 0.37f, r)));
    const float star = StarDistance((p * 1.6f) + Vector2(0.5f, 0.48f));
    c = Mix(c, Shade(Hex("#F5C542"), 1.15f), SmoothStep(0.01f, -0.01f, star));
    c = Mix(c, Hex("#B8841A"), 0.6f * SmoothStep(0.0f, 0.02f, star) * SmoothStep(0.05f, 0.02f, star));
    return {c.r, c.g, c.b, alpha};
}

// The shine that sweeps over the coin: a soft diagonal band of white.
engine::Color PaintShimmer(const Vector2& uv) {
    const float across = std::abs((uv.x - uv.y)) / std::sqrt(2.0f);
    const float band = SmoothStep(0.16f, 0.0f, across);
    const Vector2 p = uv - Vector2(0.5f);
    const float inside = SmoothStep(0.5f, 0.4f, glm::length(p));
    return {1.0f, 1.0f, 1.0f, 0.8f * band * inside};
}

// Distance to a capsule from `a` to `b` of radius `r` (negative inside), texture units.
float CapsuleDistance(const Vector2& p, const Vector2& a, const Vector2& b, float r) {
    const Vector2 ab = b - a;
    const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * h) - r;
}

// A hand pointing up with its index finger, as a distance field: the finger, three folded
// fingers as knuckles, the thumb across the palm's side, and the palm down to the wrist. The
// fingertip is at (0.42, 0.92): the point that touches.
float HandDistance(const Vector2& p) {
    float d = CapsuleDistance(p, {0.42f, 0.86f}, {0.42f, 0.5f}, 0.075f);          // index finger
    d = std::min(d, CapsuleDistance(p, {0.56f, 0.58f}, {0.56f, 0.46f}, 0.07f));  // middle
    d = std::min(d, CapsuleDistance(p, {0.68f, 0.55f}, {0.68f, 0.44f}, 0.065f)); // ring
    d = std::min(d, CapsuleDistance(p, {0.78f, 0.5f}, {0.78f, 0.42f}, 0.055f));  // little
    d = std::min(d, CapsuleDistance(p, {0.3f, 0.46f}, {0.2f, 0.56f}, 0.065f));   // thumb
    d = std::min(d, BoxDistance(p, {0.57f, 0.3f}, {0.2f, 0.17f}) - 0.05f);       // palm
    return std::min(d, BoxDistance(p, {0.6f, 0.08f}, {0.16f, 0.08f}));           // wrist
}

// The tutorial prompt's hand: white over a soft dark outline, like the other icons.
engine::Color PaintHandIcon(const Vector2& uv) {
    return OutlinedWhite(HandDistance(uv), 0.55f, 0.05f, 0.018f);
}

} // namespace

void BakeMarkers(BakeSink& sink) {
    sink.WriteMeshes("meshes/marker.glb", {Star(), PlusOneCard()});
    sink.WriteTexture("textures/marker_plus_one.png", *PaintTexture(GLYPH_TEXELS, GLYPH_TEXELS, PaintPlusOne));
    sink.WriteTexture("textures/star_icon.png", *PaintTexture(GLYPH_TEXELS, GLYPH_TEXELS, PaintStarIcon));
    sink.WriteTexture("textures/coin_icon.png", *PaintTexture(GLYPH_TEXELS, GLYPH_TEXELS, PaintCoinIcon));
    sink.WriteTexture("textures/shimmer.png", *PaintTexture(GLYPH_TEXELS, GLYPH_TEXELS, PaintShimmer));
    sink.WriteTexture("textures/hand_icon.png", *PaintTexture(GLYPH_TEXELS, GLYPH_TEXELS, PaintHandIcon));
    sink.WriteTexture("textures/confetti.png", *PaintTexture(8, 8, [](const Vector2&) { return engine::Color::White(); }));
}

} // namespace bake
