// An infinite plane: the points p with Dot(normal, p) + distance == 0.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f}; // unit length
    float distance = 0.0f;            // from the origin, along -normal

    Plane() = default;
    Plane(const Vector3& normal, float distance);
    // Through `point`, facing along `normal` (normalised here).
    Plane(const Vector3& normal, const Vector3& point);

    // Signed distance of `point`: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    // Intersects the ray with the plane. True when the ray meets it ahead of its origin, with
    // `enter` the distance along the ray. A ray parallel to the plane gives false and enter 0;
    // a plane behind the origin gives false with the negative distance in `enter`.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
