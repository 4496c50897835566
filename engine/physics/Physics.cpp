/*
 * Forwards static physics calls to the PhysicsScene of whichever world is current, keeping no
 * state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Looked up on every call, so a query follows a change of current world; holding on to the
// reference would tie the caller to one world.
PhysicsScene& CurrentScene() {
    return World::Current().GetService<PhysicsScene>();
}

} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return CurrentScene().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The scene's query needs somewhere to write its hit, so this overload does the same work as
    // the other and only drops the details.
    RaycastHit ignored;
    return CurrentScene().Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return CurrentScene().SphereCast(ray, radius, hit, maxDistance, layerMask, triggers);
}

Vector3 Physics::gravity() {
    return CurrentScene().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    CurrentScene().SetGravity(value);
}
void Physics::SyncTransforms() {
    CurrentScene().SyncTransforms();
}

void RegisterPhysicsTypes() {
    // The returned types are not used; the calls are made for the registration they bring about.
    Collider::StaticType();
    BoxCollider::StaticType();
    SphereCollider::StaticType();
    MeshCollider::StaticType();
    Rigidbody::StaticType();
}

} // namespace engine
