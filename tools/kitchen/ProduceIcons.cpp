// The decoration queue's produce icons, textures/icons/<name>.png: 128 x 128, a flat drawing
// of each produce in a few colour layers (the art direction's colours), lit by a soft band
// from the upper left, inside a dark outline that keeps it readable over any backdrop;
// transparent around.
#include "tools/kitchen/Kitchen.h"

#include "tools/bake/Noise.h"
#include "tools/bake/Paint.h"

#include "engine/render/Texture2D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace bake {
namespace {

using engine::Color;
using engine::Vector2;

// Paints five produce icons from stacks of distance-field layers. Each produce function returns
// its layers from back to front, and Draw evaluates them at every texel: the nearest outlined
// layer gives the silhouette and the alpha, then the colours are mixed in list order. Points run
// from 0 to 1 with y upwards, so sizes are shares of the icon's width. BakeProduceIcons draws each
// list and hands the result to the sink.
constexpr float PI = std::numbers::pi_v<float>;
constexpr int TEXELS = 128;
constexpr float TEXEL = 1.0f / float(TEXELS);
constexpr float OUTLINE = 0.035f;
const Noise ICON_NOISE(1301);

// A layer: its distance field (negative inside, texture units) and its colour at a point.
struct Layer {
    // Draw compares this with TEXEL and OUTLINE, so a field in other units would change the edge's
    // softness and the outline's width. The functions outlive the call that builds them, so they
    // must capture locals by value.
    std::function<float(const Vector2&)> distance;
    std::function<Color(const Vector2&)> color;
    // When false the layer is still painted, but adds nothing to the alpha: whatever reaches past
    // the other layers' outline stays invisible.
    bool outlined = true; // part of the silhouette the outline goes round
};

float Circle(const Vector2& p, const Vector2& c, float r) { return glm::length(p - c) - r; }
float Ellipse(const Vector2& p, const Vector2& c, const Vector2& r, float angle = 0.0f) {
    const Vector2 d = p - c;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Turns the point back by the angle into the ellipse's own axes, so a positive angle tilts the
    // ellipse anticlockwise.
    const Vector2 q(cs * d.x + sn * d.y, -sn * d.x + cs * d.y);
    const float k = glm::length(q / r);
    // Zero on the edge and exact outwards along the short axis, but too small along the long one,
    // where the outline grows wider: with radii 0.4 and 0.35 it is 0.04 at the sides against 0.035
    // at the top.
    return (k - 1.0f) * std::min(r.x, r.y);
}
// A round-ended cone from a (radius ra) to b (radius rb); close to a true distance.
float Cone(const Vector2& p, const Vector2& a, float ra, const Vector2& b, float rb) {
    const Vector2 ab = b - a;
    // The nearest place on the axis, held between the ends to round them off. The ends must
    // differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * h) - (ra + (rb - ra) * h);
}

// A colour lit by a soft light from the upper left across a round body at `centre`.
std::function<Color(const Vector2&)> Lit(const char* hex, Vector2 centre, float radius) {
    const Color base = Hex(hex);
    return [base, centre, radius](const Vector2& p) {
        const Vector2 d = (p - centre) / radius;
        // Runs from 1 at the upper left edge of the body to -1 at the opposite edge, so the shade
        // goes from 1.18 to 0.82.
        const float light = glm::dot(d, glm::normalize(Vector2(-1.0f, 1.0f)));
        Color c = Shade(base, 1.0f + 0.18f * light);
        // A highlight that falls to nothing 0.35 radii from its middle. For the tomato, centre
        // (0.5, 0.45) and radius 0.4, it sits at (0.34, 0.61).
        const float spot = SmoothStep(0.35f, 0.0f, glm::length(d - Vector2(-0.4f, 0.4f)));
        return Mix(c, Color::White(), 0.35f * spot);
    };
}

std::shared_ptr<engine::Texture2D> Draw(const std::vector<Layer>& layers) {
    return PaintTexture(TEXELS, TEXELS, [&](const Vector2& p) {
        // The smallest distance is the union of the outlined layers. If there are none, the huge
        // start value leaves the icon fully transparent.
        float silhouette = 1e9f;
        for (const Layer& l : layers)
            if (l.outlined) silhouette = std::min(silhouette, l.distance(p));
        // The edges are given high to low, so alpha falls outwards, over one texel on either side
        // of the outline's rim. The outline is about 4.5 texels wide.
        const float alpha = SmoothStep(TEXEL, -TEXEL, silhouette - OUTLINE);
        Color c = Hex("#2B1A10");
        // Starts from the outline's colour, so that shows wherever no layer covers the texel.
        // Later layers hide earlier ones, each half mixed in right at its edge.
        for (const Layer& l : layers) c = Mix(c, l.color(p), SmoothStep(TEXEL, -TEXEL, l.distance(p)));
        return Color{c.r, c.g, c.b, alpha * (silhouette > 0.0f ? 0.9f : 1.0f)};
    });
}

std::vector<Layer> Carrot() {
    const Vector2 top(0.66f, 0.64f), tip(0.15f, 0.13f);
    std::vector<Layer> layers;
    // The leaves come first so that the root covers their lower ends. Each is pushed out along its
    // own direction, which fans them.
    for (const float a : {-0.5f, 0.25f, 1.0f})
        layers.push_back({[=](const Vector2& p) { return Ellipse(p, top + Vector2(0.09f, 0.09f) + 0.06f * Vector2(std::cos(a + 0.8f), std::sin(a + 0.8f)), {0.14f, 0.045f}, a + 0.8f); },
                          [](const Vector2&) { return Hex("#4E9A2E"); }});
    layers.push_back({[=](const Vector2& p) { return Cone(p, top, 0.14f, tip, 0.02f); },
                      [=](const Vector2& p) {
                          Color c = Lit("#F07F13", Vector2(0.45f, 0.42f), 0.4f)(p);
                          const float along = glm::dot(p - top, glm::normalize(tip - top));
                          // Peaks about every 0.057 down the root (pi / 55); only values above 0.9
                          // show, which makes the rings thin.
                          const float ring = std::abs(std::sin(along * 55.0f));
                          const float across = glm::dot(p - top, glm::normalize(Vector2(1.0f, -1.0f)));
                          // The last factor is full within 0.01 of the axis and gone at 0.06, so
                          // the rings fade before they reach the sides.
                          return Mix(c, Hex("#C85F0A"), 0.7f * SmoothStep(0.9f, 1.0f, ring) * SmoothStep(0.02f, -0.03f, std::abs(across) - 0.04f));
                      }});
    return layers;
}

std::vector<Layer> Tomato() {
    const Vector2 c(0.5f, 0.45f);
    std::vector<Layer> layers;
    layers.push_back({[=](const Vector2& p) { return Ellipse(p, c, {0.4f, 0.35f}); }, Lit("#D7261E", c, 0.4f)});
    layers.push_back({[=](const Vector2& p) {
                          const Vector2 d = p - Vector2(0.5f, 0.74f);
                          // Measured from straight up, so one leaf points upwards. The cosine of
                          // 2.5 times the angle peaks every 72 degrees, giving five leaves that
                          // reach 0.15 from a middle of 0.05.
                          const float a = std::atan2(d.x, d.y);
                          const float r = 0.05f + 0.1f * std::pow(std::abs(std::cos(2.5f * a)), 4.0f);
                          // Stretching y before measuring flattens the star: the upper leaf ends
                          // 0.15 / 1.6, about 0.094, above its middle.
                          return (glm::length(d * Vector2(1.0f, 1.6f)) - r);
                      },
                      [](const Vector2&) { return Hex("#4E8A2A"); }, false});
    layers.push_back({[](const Vector2& p) { return Cone(p, {0.5f, 0.76f}, 0.022f, {0.54f, 0.9f}, 0.018f); },
                      [](const Vector2&) { return Hex("#3E7A22"); }});
    return layers;
}

std::vector<Layer> Cucumber() {
    const Vector2 a(0.16f, 0.36f), b(0.66f, 0.86f);
    std::vector<Layer> layers;
    layers.push_back({[=](const Vector2& p) { return Cone(p, a, 0.13f, b, 0.12f); },
                      [=](const Vector2& p) {
                          Color c = Lit("#2F6B2A", Vector2(0.4f, 0.62f), 0.35f)(p);
                          const float across = glm::dot(p - a, glm::normalize(Vector2(1.0f, -1.0f)));
                          // Stripes run lengthwise because only the distance from the axis counts.
                          // They peak at about 0.04 and 0.12 on both sides, so four fit the width,
                          // with a dark line down the middle.
                          return Mix(c, Hex("#7FA653"), 0.6f * SmoothStep(0.7f, 0.95f, std::abs(std::sin(across * 40.0f))));
                      }});
    const Vector2 s(0.68f, 0.3f);
    layers.push_back({[=](const Vector2& p) { return Circle(p, s, 0.21f); },
                      [=](const Vector2& p) {
                          const float r = glm::length(p - s) / 0.21f;
                          const float angle = std::atan2(p.y - s.y, p.x - s.x);
                          Color c = Mix(Hex("#E4F2C8"), Hex("#C2E08F"), SmoothStep(0.5f, 0.85f, r));
                          // Mixed after the flesh so that the skin replaces it from 0.9 of the
                          // radius outwards.
                          c = Mix(c, Hex("#2F6B2A"), SmoothStep(0.86f, 0.9f, r));
                          // Ten peaks round the circle; the next line keeps them only in a band
                          // about 0.42 of the radius.
                          const float seeds = std::abs(std::sin(angle * 5.0f));
                          return Mix(c, Hex("#F9FCEB"), SmoothStep(0.12f, 0.05f, std::abs(r - 0.42f)) * SmoothStep(0.6f, 0.9f, seeds));
                      }});
    return layers;
}

std::vector<Layer> Kiwi() {
    const Vector2 c(0.5f, 0.5f);
    std::vector<Layer> layers;
    layers.push_back({[=](const Vector2& p) { return Ellipse(p, c, {0.42f, 0.37f}); },
                      [=](const Vector2& p) {
                          // Dividing by both radii makes r equal 1 all round the edge, so the
                          // colour bands follow the oval.
                          const Vector2 d = (p - c) / Vector2(0.42f, 0.37f);
                          const float r = glm::length(d), a = std::atan2(d.y, d.x);
                          Color col = Mix(Hex("#B3DA6A"), Hex("#8DC63F"), SmoothStep(0.3f, 0.75f, r));
                          col = Mix(col, Hex("#7A5A36"), SmoothStep(0.86f, 0.9f, r));
                          const float slot = a / (2.0f * PI) * 22.0f;
                          // The circle is split into 22 slots with a seed in the middle of each,
                          // about a third of the slot wide and reaching 0.075 either way from r =
                          // 0.45. Using floor keeps the fraction between 0 and 1 for negative
                          // angles too.
                          const float seed = glm::length(Vector2((slot - std::floor(slot) - 0.5f) * 0.28f, (r - 0.45f) * 1.0f) / Vector2(0.045f, 0.075f));
                          col = Mix(col, Hex("#1E1A10"), SmoothStep(1.0f, 0.7f, seed));
                          return Mix(col, Hex("#EEF3C8"), SmoothStep(0.28f, 0.22f, r));
                      }});
    return layers;
}

std::vector<Layer> Strawberry() {
    std::vector<Layer> layers;
    layers.push_back({[](const Vector2& p) { return Cone(p, {0.5f, 0.55f}, 0.3f, {0.5f, 0.16f}, 0.07f); },
                      [](const Vector2& p) {
                          Color c = Lit("#D1192F", Vector2(0.5f, 0.5f), 0.35f)(p);
                          // One seed per cell, odd rows moved by half a cell. At x = 0.5, row 4
                          // has a seed's middle while row 5 has the border between two cells. The
                          // next line must use the same shift, or the seeds would be cut apart.
                          const Vector2 cell(std::floor(p.x * 9.0f + (int(std::floor(p.y * 10.0f)) % 2) * 0.5f), std::floor(p.y * 10.0f));
                          const Vector2 local(p.x * 9.0f + (int(cell.y) % 2) * 0.5f - cell.x - 0.5f, p.y * 10.0f - cell.y - 0.5f);
                          return Mix(c, Hex("#F2D04A"), SmoothStep(0.2f, 0.12f, glm::length(local * Vector2(1.0f, 1.3f))));
                      }});
    for (const float a : {-1.0f, -0.35f, 0.35f, 1.0f})
        layers.push_back({[=](const Vector2& p) {
                              // Sets the leaves along a shallow arc; the tilt follows the sign of
                              // a, so the outer ends rise on both sides.
                              const Vector2 at = Vector2(0.5f, 0.8f) + 0.11f * Vector2(std::sin(a), -std::cos(a) * 0.4f);
                              return Ellipse(p, at, {0.13f, 0.045f}, a * 0.6f);
                          },
                          [](const Vector2&) { return Hex("#3E8A2E"); }});
    layers.push_back({[](const Vector2& p) { return Cone(p, {0.5f, 0.82f}, 0.025f, {0.55f, 0.95f}, 0.02f); },
                      [](const Vector2&) { return Hex("#4F8A2E"); }});
    return layers;
}

} // namespace

void BakeProduceIcons(BakeSink& sink) {
    sink.WriteTexture("textures/icons/carrot.png", *Draw(Carrot()));
    sink.WriteTexture("textures/icons/tomato.png", *Draw(Tomato()));
    sink.WriteTexture("textures/icons/cucumber.png", *Draw(Cucumber()));
    sink.WriteTexture("textures/icons/kiwi.png", *Draw(Kiwi()));
    sink.WriteTexture("textures/icons/strawberry.png", *Draw(Strawberry()));
}

} // namespace bake
