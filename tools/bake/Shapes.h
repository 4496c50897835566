// Shape makers for the props, adding to a MeshBuilder: surfaces of revolution (bowls,
// rivets, discs), lofts through cross-sections (blade, handle, stem) and flat quads.
#pragma once

#include "tools/bake/MeshBuilder.h"

#include "engine/math/Types.h"

#include <functional>
#include <vector>

namespace bake {

// A point of a lathe profile: distance from the Y axis and height.
struct ProfilePoint {
    float r = 0.0f;
    float y = 0.0f;
};

// Turns the profile about the Y axis in `segments` steps. The surface's front is on the right
// of the profile as it is walked (r to the right, y up): walking up an outer wall faces out,
// walking down an inner wall faces the axis. A point on the axis (r = 0) becomes one vertex.
// `color` gets each profile point's index.
void Lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments,
           const std::function<engine::Color(std::size_t point)>& color);

struct LoftOptions {
    // true: each side of the cross-section gets its own vertices (a creased, machined look);
    // false: smooth all round.
    bool hardEdges = false;
    bool capStart = true;
    bool capEnd = true;
    // Colour of side k (from ring point k to k + 1).
    std::function<engine::Color(std::size_t side)> sideColor = [](std::size_t) { return engine::Color::White(); };
    engine::Color capColor = engine::Color::White();
};

// Skins closed cross-sections (equal point counts, each roughly convex about its centroid) in
// order; the faces look away from the centroids, the caps away from the neighbouring ring.
// A ring shrunk to a point closes the loft there.
void Loft(MeshBuilder& b, const std::vector<std::vector<engine::Vector3>>& rings, const LoftOptions& options);

// Circular cross-sections (`segments` points) of radius radii[i] around path point i, each
// square to the path; for lofting tubes such as a stem.
std::vector<std::vector<engine::Vector3>> TubeRings(const std::vector<engine::Vector3>& path,
                                                    const std::vector<float>& radii, int segments);

// A rectangle through `centre` spanned by `right` and `up` (half extents included), facing
// the side from which `right` points right and `up` points up; texture coordinates 0..1.
void Quad(MeshBuilder& b, const engine::Vector3& centre, const engine::Vector3& right, const engine::Vector3& up,
          int divisions, const std::function<engine::Color(const engine::Vector2& uv)>& color);

} // namespace bake
