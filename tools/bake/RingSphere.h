// The produce's topology: a sphere of latitude rings whose vertex count follows the ring's
// circumference, so vertices lie about evenly over the surface (a plain UV sphere crowds a
// tenth of its vertices around each pole, where a knife barely reaches, and the peel's
// target is a share of all vertices). Texture coordinates are the UV sphere's: u goes once
// around (longitude), v from 0 at the bottom pole to 1 at the top, so textures painted by
// SphereDirection line up with the mesh.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <functional>
#include <string>

namespace bake {

// Distance from the centre to the surface along a unit direction (a star-shaped body).
using RadiusFunction = std::function<float(const engine::Vector3& direction)>;

struct RingSphereOptions {
    int rings = 128; // latitude bands from pole to pole; the equator carries 2 x rings vertices
    bool textureCoordinates = true;
    bool colors = true; // opaque white: the skin shaders read alpha as the skin left
};

// Positions, area-weighted smooth normals (also across the u seam and at the poles), and the
// optional streams. Triangles wind clockwise seen from outside. Each ring has a duplicate of
// its first vertex at u = 1, and each pole one vertex per triangle touching it, so the
// texture has no seam; these copies share position and normal with the vertex they copy.
engine::Mesh MakeRingSphere(const std::string& name, const RadiusFunction& radius, const RingSphereOptions& options);

// The unit direction at texture coordinates (u, v): longitude u x 360 degrees from +X
// toward +Z, latitude from the bottom pole (v = 0, -Y) to the top (v = 1, +Y).
engine::Vector3 SphereDirection(const engine::Vector2& uv);

// Angle of a unit direction from the top pole (+Y), 0 .. pi, and its longitude from +X
// toward +Z, 0 .. 2 pi: the inverse of SphereDirection.
float PolarAngle(const engine::Vector3& direction);
float Longitude(const engine::Vector3& direction);

// Vertices of latitude ring j (1 .. rings - 1) before the seam duplicate.
int RingSegments(int rings, int j);

} // namespace bake
