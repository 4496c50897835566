/*
 * Appends to a caller's MeshBuilder the handle and rivets that knives share. AddKnifeHandle
 * samples the axis and thickness functions at even steps of t, makes a RoundedSection ring of each
 * sample, adds two smaller rings at the butt and lofts the list. AddKnifeRivet reads the same
 * functions, so a rivet sits on the handle's axis; both function pointers must be set before
 * either call.
 */
#include "tools/bake/KnifeHandle.h"

#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Vector3;
using Ring = std::vector<Vector3>;

constexpr float PI = std::numbers::pi_v<float>;

} // namespace

Ring RoundedSection(float x, float centreY, float halfHeight, float halfThickness) {
    Ring ring;
    for (int k = 0; k < KNIFE_HANDLE_RING; ++k) {
        const float a = 2.0f * PI * float(k) / float(KNIFE_HANDLE_RING);
        const float c = std::cos(a), s = std::sin(a);
        // The signed square root pushes the circle's points out toward the corners: at k = 2 (36
        // degrees) the factors (0.81, 0.59) become (0.90, 0.77).
        ring.push_back({x, centreY + halfHeight * std::copysign(std::sqrt(std::abs(c)), c),
                        halfThickness * std::copysign(std::sqrt(std::abs(s)), s)});
    }
    return ring;
}

void AddKnifeHandle(MeshBuilder& b, const KnifeHandle& handle) {
    std::vector<Ring> rings;
    for (int i = 0; i <= handle.stations; ++i) {
        const float t = float(i) / float(handle.stations);
        const float height = handle.baseHalfHeight + handle.swell * std::sin(PI * t) + handle.flare * t * t;
        rings.push_back(RoundedSection(-handle.bolsterLength - handle.length * t, handle.centre(t), height,
                                       handle.halfThickness(t)));
    }
    // Round the butt off with two shrinking sections.
    const Ring& last = rings.back();
    for (const float shrink : {0.8f, 0.45f}) {
        Ring ring;
        // The closing sections step back unevenly, which curves the butt: shrink 0.8 lies 0.4 of
        // buttRounding behind the last station, shrink 0.45 lies 0.75 of it.
        const Vector3 centre(last[0].x - handle.buttRounding * (1.2f - shrink), handle.centre(1.0f), 0.0f);
        for (const Vector3& p : last) ring.push_back(centre + (Vector3(centre.x, p.y, p.z) - centre) * shrink);
        rings.push_back(ring);
    }
    LoftOptions options;
    const engine::Color upper = Hex(handle.upperColor);
    options.sideColor = [upper](std::size_t side) { return side < KNIFE_HANDLE_RING / 2 ? upper : Hex("#2E2B2A"); };
    options.capColor = Hex("#2E2B2A");
    Loft(b, rings, options);
}

void AddKnifeRivet(MeshBuilder& b, const KnifeHandle& handle, float t) {
    const float half = handle.halfThickness(t) + handle.rivetBevel;
    const float head = handle.rivetHead, rim = handle.rivetRim, bevel = handle.rivetBevel;
    const std::uint32_t first = b.vertexCount();
    Lathe(b, {{0.0f, -half}, {head, -half}, {rim, -half + bevel}, {rim, half - bevel}, {head, half}, {0.0f, half}},
          16, [](std::size_t) { return Hex("#E6E9EC"); });
    // The lathe turns about Y; the rivet's axis goes through the handle along z.
    engine::Matrix4x4 m = glm::translate(engine::Matrix4x4(1.0f),
                                         Vector3(-handle.bolsterLength - handle.length * t, handle.centre(t), 0.0f));
    // The turn applies before the translation and takes +y to +z, so the profile's ends at -half
    // and +half come out on the two sides of the blade.
    m = glm::rotate(m, PI * 0.5f, Vector3(1, 0, 0));
    b.Transform(m, first);
}

} // namespace bake
