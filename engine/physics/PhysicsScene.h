// PhysicsScene: the physics of one World (a WorldService). It owns the Bullet world and
// everything in it; colliders and bodies join and leave it themselves. Every fixed step of the
// world (FramePhase::FixedStep, 0.02 s of game time by default) it simulates one step, writes
// the bodies' poses to their transforms and then delivers the trigger callbacks.
//
// Queries first bring the scene up to date with any transform that moved since the last look,
// so a collider is hit where its object is now. Main thread only.
#pragma once

#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;

// How sphere sweeps meet triangle meshes. Exact (the default) tests the sphere against the
// candidate triangles of the mesh's tree directly; Bullet uses Bullet's general convex sweep,
// which is far slower on fine meshes and kept as the reference.
enum class MeshSweepMethod { Exact, Bullet };

class PhysicsScene final : public WorldService {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The closest collider on the layers of `layerMask` within `maxDistance` along the ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    // The closest collider that a sphere of `radius` meets when its centre moves along the ray
    // by up to `maxDistance`. Colliders that the sphere overlaps at its start are not hit.
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                    std::uint32_t layerMask, QueryTriggerInteraction triggers);

    // Brings colliders and bodies to their transforms (queries and steps do it themselves).
    void SyncTransforms();
    // One step of `seconds`: sync, simulate, write poses back, deliver trigger callbacks.
    void Simulate(float seconds);

    Vector3 gravity() const;
    void SetGravity(const Vector3& value);
    void SetMeshSweepMethod(MeshSweepMethod method);

    // Joining and leaving, called by the components themselves.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RefreshBody(Rigidbody& body);

    // The Bullet side, for the engine's own physics code.
    PhysicsWorld& physicsWorld() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

} // namespace engine
