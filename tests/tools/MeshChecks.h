// Geometry checks shared by the baker's tests: triangle access, ray casts against a mesh, and
// welding copies (seam, pole) so a surface's edges can be counted.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace bake::test {

std::array<engine::Vector3, 3> Triangle(const engine::Mesh& mesh, std::size_t t);

// The front-face normal of triangle t (clockwise front faces), not normalised: twice the area.
engine::Vector3 FaceNormal(const engine::Mesh& mesh, std::size_t t);

// Distance along a ray (unit direction) to the nearest triangle it crosses, either side.
std::optional<float> RayDistance(const engine::Mesh& mesh, const engine::Vector3& origin, const engine::Vector3& direction);

// Number of edges of the surface, after welding vertices at equal positions, that are not
// shared by exactly two triangles: 0 for a closed surface.
std::size_t OpenOrOverusedEdges(const engine::Mesh& mesh);

} // namespace bake::test
