// Physics: queries and settings of the current world's PhysicsScene, and the registration of
// the physics component types.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace engine {

class Physics {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE,
                           std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    static void SyncTransforms();
};

// Registers BoxCollider, SphereCollider, MeshCollider and Rigidbody with the type registry.
void RegisterPhysicsTypes();

} // namespace engine
