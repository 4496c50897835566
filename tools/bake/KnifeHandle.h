// What every knife of the kitchen shares whatever its blade: a handle of rounded-rectangle
// sections lofted back from the bolster along a rising or falling axis, swelling in the middle,
// flaring and rounded off at the butt, with steel rivets through it. The blades and bolsters
// differ and stay with their knives.
//
// Knife space: x from the heel along the blade (the handle at x < 0), y up from the edge, z
// across the blade.
#pragma once

#include "tools/bake/MeshBuilder.h"

#include "engine/math/Types.h"

#include <string_view>
#include <vector>

namespace bake {

constexpr int KNIFE_HANDLE_RING = 20; // points of each handle section

// A superellipse section of KNIFE_HANDLE_RING points across the x axis at `x`, centred at
// height `centreY`.
std::vector<engine::Vector3> RoundedSection(float x, float centreY, float halfHeight, float halfThickness);

struct KnifeHandle {
    float bolsterLength = 0.0f; // the handle starts this far behind the heel
    float length = 0.0f;
    int stations = 16;
    // Along the handle, t from 0 at the bolster to 1 at the butt.
    float (*centre)(float t) = nullptr;        // the axis' height
    float (*halfThickness)(float t) = nullptr; // across the blade
    // Half height: base + swell * sin(pi t) + flare * t^2.
    float baseHalfHeight = 0.0f;
    float swell = 0.0f;
    float flare = 0.0f;
    float buttRounding = 0.0f;      // how far back the two closing sections reach
    std::string_view upperColor;    // the upper half's sides (the rest is #2E2B2A)
    // Rivets: a head of radius `rivetHead` with a bevel of `rivetBevel` out to `rivetRim`,
    // standing `rivetBevel` proud of the handle's sides.
    float rivetHead = 0.0f;
    float rivetRim = 0.0f;
    float rivetBevel = 0.0f;
};

void AddKnifeHandle(MeshBuilder& b, const KnifeHandle& handle);
// One rivet through the handle at `t`.
void AddKnifeRivet(MeshBuilder& b, const KnifeHandle& handle, float t);

} // namespace bake
