/*
 * Stores a plane as a normalized normal and an offset, so that Dot(normal, p) + distance is zero
 * on the plane and signed elsewhere.
 */
#include "engine/physics/Plane.h"

#include "engine/math/VectorOps.h"

#include <cmath>

namespace engine {

Plane::Plane(const Vector3& planeNormal, float planeDistance)
    : normal(Normalized(planeNormal)), distance(planeDistance) {}

// Normal (0, 2, 0) through (0, 3, 0) gives (0, 1, 0) and distance -3.
Plane::Plane(const Vector3& planeNormal, const Vector3& point)
    : normal(Normalized(planeNormal)), distance(-Dot(normal, point)) {}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return Dot(normal, point) + distance;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Dot(ray.direction, normal);
    const float height = -Dot(ray.origin, normal) - distance;
    // An (almost) parallel ray never meets the plane at a usable distance.
    if (std::abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = height / along;
    // A negative `enter` means the plane lies behind the origin.
    return enter > 0.0f;
}

} // namespace engine
