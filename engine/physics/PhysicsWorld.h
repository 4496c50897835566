// PhysicsWorld: the Bullet side of a PhysicsScene (private to engine/physics). It owns the
// Bullet world, the records of colliders and bodies and their Bullet objects, and keeps them
// where their transforms are. Implemented in three files: PhysicsWorld.cpp (joining, leaving
// and placement), PhysicsStep.cpp (following transforms, the step, triggers) and
// PhysicsQueries.cpp (ray casts and sphere sweeps).
#pragma once

#include "engine/core/World.h"
#include "engine/physics/BakedMesh.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Proxies.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerPairs.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // -- Joining and leaving (PhysicsWorld.cpp) ---------------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RefreshBody(Rigidbody& body);
    // The enabled Rigidbody in the scene nearest above (or on) the collider's object.
    static Rigidbody* FindAttachedBody(const Collider& collider);

    // -- Transforms and the step (PhysicsStep.cpp) ------------------------------------------
    void Sync();
    void Step(float seconds);
    Bounds BoundsOf(const ColliderProxy& proxy);

    // -- Queries (PhysicsQueries.cpp) --------------------------------------------------------
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                    std::uint32_t layerMask, QueryTriggerInteraction triggers);

    Vector3 gravity() const;
    void SetGravity(const Vector3& value);
    void SetMeshSweepMethod(MeshSweepMethod method) { sweepMethod_ = method; }

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    std::size_t triggerPairCount() const { return triggers_.size(); }

private:
    // Placement: standalone object or compound child, by the attached body and trigger flag.
    void Place(ColliderProxy& proxy);
    void Unplace(ColliderProxy& proxy);
    void PlaceStandalone(ColliderProxy& proxy);
    void RebuildCompound(BodyProxy& body);
    btTransform RelativePose(const BodyProxy& body, const ColliderProxy& child) const;
    // Places again every collider that moves with `body`, or that would now.
    void Reattach(const Rigidbody* body);
    void ApplySettings(BodyProxy& body);
    void UpdateMass(BodyProxy& body);
    bool SetInWorld(BodyProxy& body, bool inWorld);

    void FollowBody(BodyProxy& body);
    void FollowCollider(ColliderProxy& proxy, std::vector<BodyProxy*>& movedCompounds);
    void WriteBack();
    void FindTriggerOverlaps();
    void OverlapsOf(ColliderProxy& trigger);

    float QueryLength(const Ray& ray, float maxDistance, float radius) const;

    // Keeps the pairs of layers the layer collision matrix ignores out of the pair cache.
    struct LayerFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    LayerFilter layerFilter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_; // in joining order
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    BakedMeshCache meshes_;
    TriggerPairs triggers_;
    std::uint64_t nextSerial_ = 0;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    MeshSweepMethod sweepMethod_ = MeshSweepMethod::Exact;
};

} // namespace engine
