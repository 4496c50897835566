// What a ray cast or sphere sweep reports, and whether queries see trigger colliders.
#pragma once

#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Trigger colliders are skipped by queries unless the caller asks for them.
enum class QueryTriggerInteraction { Ignore, Collide };

// The closest hit of a query. Pointers are borrowed: valid for the frame of the query.
struct RaycastHit {
    // Ray casts: where the ray meets the surface. Sphere sweeps: the contact point on the
    // surface, with the sphere's centre `distance` along the ray.
    Vector3 point{0.0f};
    // Unit surface normal at the hit, facing the ray.
    Vector3 normal{0.0f};
    // Along the ray from its origin, in world units.
    float distance = 0.0f;
    // Index of the hit triangle in the mesh's triangle list (all sub-meshes in order), or -1
    // when the collider is not a triangle mesh.
    int triangleIndex = -1;
    // The mesh's texture coordinate interpolated at the hit point; zero without one.
    Vector2 textureCoord{0.0f};
    Collider* collider = nullptr;
    // The collider's transform.
    Transform* transform = nullptr;
    // The body the collider is attached to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

} // namespace engine
