// Following transforms, the fixed step with its pose write-back, and trigger overlaps.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet scales velocity by (1 - damping)^dt each step; the engine's drag divides it by
// (1 + drag * dt). This is the damping that does the latter at this step length.
float DampingFor(float drag, float seconds) {
    if (drag <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f + drag * seconds, -1.0f / seconds);
}

struct CandidateCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The collider record behind one side of a contact: a compound child's shape, or a standalone
// object (a triangle mesh reports a temporary triangle shape, so the object is the key).
ColliderProxy* ProxyOf(const btCollisionObjectWrapper& side) {
    if (auto* p = static_cast<ColliderProxy*>(side.getCollisionShape()->getUserPointer())) return p;
    const btCollisionObject* object = side.getCollisionObject();
    return object->getUserIndex() == COLLIDER_OBJECT
               ? static_cast<ColliderProxy*>(object->getUserPointer())
               : nullptr;
}

// The colliders of the other object that the trigger's shape actually touches.
struct TouchCollector final : btCollisionWorld::ContactResultCallback {
    explicit TouchCollector(const btCollisionObject* trigger) : self(trigger) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.0f) return 0.0f; // near, not touching
        ColliderProxy* other = ProxyOf(a->getCollisionObject() == self ? *b : *a);
        if (other && std::find(touched.begin(), touched.end(), other) == touched.end())
            touched.push_back(other);
        return 0.0f;
    }
    const btCollisionObject* self;
    std::vector<ColliderProxy*> touched;
};

} // namespace

// ============================================================================================
// Following transforms
// ============================================================================================

void PhysicsWorld::Sync() {
    for (auto& b : bodies_)
        FollowBody(*b);
    std::vector<BodyProxy*> movedCompounds;
    for (auto& p : colliders_)
        FollowCollider(*p, movedCompounds);
    for (BodyProxy* b : movedCompounds) {
        b->compound->recalculateLocalAabb();
        UpdateMass(*b);
        if (b->inWorld) dynamics_->updateSingleAabb(b->body.get());
    }
}

void PhysicsWorld::FollowBody(BodyProxy& b) {
    const Transform& t = *b.rigidbody->transform();
    if (t.worldVersion() == b.seenVersion) return;
    if (b.inWorld) {
        // Moved from code: the body jumps there and keeps its velocities.
        b.body->setWorldTransform(PoseOf(t));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->updateInertiaTensor(); // its world tensor turns with it
        dynamics_->updateSingleAabb(b.body.get());
    }
    b.seenVersion = ReadVersion(t);
}

void PhysicsWorld::FollowCollider(ColliderProxy& p, std::vector<BodyProxy*>& movedCompounds) {
    const Transform& t = *p.collider->transform();
    if (t.worldVersion() == p.seenVersion) return;
    // A new parent may bring it under another body, or out from under one.
    if (FindAttachedBody(*p.collider) != p.attached) {
        Unplace(p);
        Place(p);
        return;
    }
    if (const Vector3 scale = t.lossyScale(); scale != p.seenScale) {
        p.seenScale = scale;
        FitShape(*p.shape, p.geometry, scale);
    }
    if (p.object) {
        p.object->setWorldTransform(ShapePose(t, p.geometry));
        dynamics_->updateSingleAabb(p.object.get());
    } else if (BodyProxy* owner = p.compound) {
        owner->compound->updateChildTransform(p.childIndex, RelativePose(*owner, p), false);
        if (std::find(movedCompounds.begin(), movedCompounds.end(), owner) == movedCompounds.end())
            movedCompounds.push_back(owner);
    }
    p.seenVersion = ReadVersion(t);
}

Bounds PhysicsWorld::BoundsOf(const ColliderProxy& p) {
    Sync();
    btVector3 lo, hi;
    p.shape->getAabb(ShapePose(*p.collider->transform(), p.geometry), lo, hi);
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

// ============================================================================================
// The step
// ============================================================================================

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0.0f) return;
    Sync();
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        const Rigidbody& rb = *b->rigidbody;
        b->body->setDamping(DampingFor(rb.drag(), seconds), DampingFor(rb.angularDrag(), seconds));
    }
    dynamics_->stepSimulation(seconds, 0, seconds); // exactly one step of this length
    WriteBack();
    Sync(); // triggers carried by bodies follow them before their overlaps are looked up
    FindTriggerOverlaps();
    triggers_.Deliver();
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = *b->rigidbody->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Its own write is not a move from code; its colliders moved with it.
        b->seenVersion = ReadVersion(t);
        for (ColliderProxy* c : b->children)
            c->seenVersion = ReadVersion(*c->collider->transform());
        dynamics_->updateSingleAabb(b->body.get());
    }
}

// ============================================================================================
// Triggers
// ============================================================================================

void PhysicsWorld::FindTriggerOverlaps() {
    for (auto& p : colliders_)
        if (p->object && p->collider->isTrigger()) OverlapsOf(*p);
}

void PhysicsWorld::OverlapsOf(ColliderProxy& trigger) {
    const btBroadphaseProxy* handle = trigger.object->getBroadphaseHandle();
    CandidateCollector candidates;
    broadphase_->aabbTest(handle->m_aabbMin, handle->m_aabbMax, candidates);
    for (const btCollisionObject* other : candidates.found) {
        if (other == trigger.object.get()) continue;
        TouchCollector touch(trigger.object.get());
        dynamics_->contactPairTest(trigger.object.get(), const_cast<btCollisionObject*>(other),
                                   touch);
        for (ColliderProxy* p : touch.touched) {
            // Two static colliders never report; nor do two colliders of one body.
            if (!trigger.attached && !p->attached) continue;
            if (trigger.attached && trigger.attached == p->attached) continue;
            if (LayerMask::CollisionIgnored(trigger.collider->gameObject()->layer(), p->collider->gameObject()->layer()))
                continue;
            triggers_.Overlap({trigger.collider, trigger.serial}, {p->collider, p->serial});
        }
    }
}

} // namespace engine
