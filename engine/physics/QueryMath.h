// Exact ray and moving-sphere tests against single shapes (private to engine/physics; no
// Bullet here). Directions are unit length; distances are along them. A shape that contains
// the ray's origin, or that the sphere overlaps at its start, is not hit.
//
// Triangles are one-sided: the front face is the one whose corners a, b, c wind clockwise as
// seen from in front, so its normal is Cross(b - a, c - a). Triangles that face away from the
// direction of travel are never hit.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct ShapeHit {
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
};

bool RaySphere(const Ray& ray, const Vector3& center, float radius, float maxDistance,
               ShapeHit& hit);
// A box of the given half extents, turned by `rotation` about its centre.
bool RayBox(const Ray& ray, const Vector3& center, const Quaternion& rotation,
            const Vector3& halfExtents, float maxDistance, ShapeHit& hit);
// The ray against the triangle's plane (the triangle's extent is the caller's business: this
// refines a hit that a coarser test found). The normal is the front normal.
bool RayTrianglePlane(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                      ShapeHit& hit);
// A sphere of `radius` whose centre moves along the ray, against one triangle: its face, then
// its edges and corners.
bool SweepSphereTriangle(const Ray& ray, float radius, float maxDistance, const Vector3& a,
                         const Vector3& b, const Vector3& c, ShapeHit& hit);

// The span [enter, exit] of the ray's line inside the axis-aligned box (enter is negative when
// the origin is inside); false when the line misses the box or the box is behind the origin.
bool RayBoxSpan(const Ray& ray, const Vector3& min, const Vector3& max, float& enter, float& exit);

// Barycentric weights of `p` (projected onto the triangle's plane), clamped to the triangle.
Vector3 Barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
// The point of the triangle closest to `p`.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                               const Vector3& c);

} // namespace engine
