/*
 * Forwards each physics call of a scene to the one PhysicsWorld it owns, which holds all the
 * state. The constructor ties stepping to the world's FixedStep phase, so steps run from that hook
 * without further calls, while queries, settings and the joining of components pass straight
 * through.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsScene::PhysicsScene(World& world) : world_(std::make_unique<PhysicsWorld>()) {
    // The step length is read when the hook runs, so a changed fixedDeltaTime counts from the next
    // step on.
    world.AddHook(FramePhase::FixedStep, [this, &world] { Simulate(world.time().fixedDeltaTime); });
}

// Defaulted here, where PhysicsWorld is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PhysicsScene::~PhysicsScene() = default;

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return world_->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool PhysicsScene::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return world_->SphereCast(ray, radius, hit, maxDistance, layerMask, triggers);
}

void PhysicsScene::SyncTransforms() {
    world_->Sync();
}
void PhysicsScene::Simulate(float seconds) {
    world_->Step(seconds);
}
Vector3 PhysicsScene::gravity() const {
    return world_->gravity();
}
void PhysicsScene::SetGravity(const Vector3& value) {
    world_->SetGravity(value);
}
void PhysicsScene::SetMeshSweepMethod(MeshSweepMethod method) {
    world_->SetMeshSweepMethod(method);
}

void PhysicsScene::AddCollider(Collider& collider) {
    world_->AddCollider(collider);
}
void PhysicsScene::RemoveCollider(Collider& collider) {
    world_->RemoveCollider(collider);
}
void PhysicsScene::RebuildCollider(Collider& collider) {
    world_->RebuildCollider(collider);
}
void PhysicsScene::AddBody(Rigidbody& body) {
    world_->AddBody(body);
}
void PhysicsScene::RemoveBody(Rigidbody& body) {
    world_->RemoveBody(body);
}
void PhysicsScene::RefreshBody(Rigidbody& body) {
    world_->RefreshBody(body);
}

} // namespace engine
