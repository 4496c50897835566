// Joining, leaving and placement of colliders and bodies.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Standalone colliders are static, so the mask leaves out the static group: two of them never form
// a pair, while a body in the default group still meets them.
constexpr int STANDALONE_GROUP = btBroadphaseProxy::StaticFilter;
constexpr int STANDALONE_MASK = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
// Triggers pair with nothing in the broadphase: their overlaps are looked up each step.
constexpr int TRIGGER_GROUP = btBroadphaseProxy::SensorTrigger;
constexpr int TRIGGER_MASK = 0;

// The item must be in the list, since erasing the end iterator is undefined. Erasing destroys the
// record, so pointers to it dangle afterwards.
template <class T> void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
    list.erase(
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; }));
}

// Gives 0 for a frozen axis and 1 for a free one, the factors by which Bullet scales motion along
// each axis. With only the y flag set the result is (1, 0, 1).
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

// The body's inertia about its origin: each collider's own inertia (for its share of the mass,
// by volume) turned into the body's axes and shifted by the parallel-axis rule; a diagonal
// tensor, the products of inertia dropped.
btVector3 BodyInertia(const BodyProxy& b, float mass) {
    float volume = 0.0f;
    for (const ColliderProxy* c : b.children)
        volume += ShapeVolume(*c->shape);
    // Without volume there are no shares to divide by. A solid ball of radius 0.5 has inertia 2/5
    // * mass * 0.25, which is 0.1 * mass on each axis.
    if (volume <= 0.0f) return btVector3(0.1f, 0.1f, 0.1f) * mass; // a ball one unit across
    btVector3 total(0, 0, 0);
    for (int i = 0; i < int(b.children.size()); ++i) {
        const btCollisionShape& shape = *b.children[std::size_t(i)]->shape;
        const float share = mass * ShapeVolume(shape) / volume;
        if (share <= 0.0f) continue;
        btVector3 own;
        shape.calculateLocalInertia(share, own);
        // Child i of the compound must be the shape of children[i]. RebuildCompound keeps the two
        // in the same order and has to run before the inertia is computed.
        const btTransform& pose = b.compound->getChildTransform(i);
        const btMatrix3x3& r = pose.getBasis();
        const btVector3 d = pose.getOrigin();
        for (int k = 0; k < 3; ++k) {
            // Squaring row k of the rotation gives the k-th diagonal entry of the turned tensor.
            // After a quarter turn about z the x row is (0, -1, 0) or its opposite, so the total
            // about x takes own.y.
            const btVector3 row = r.getRow(k);
            total[k] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() +
                        row.z() * row.z() * own.z();
            // Adds the share times the squared distance from axis k. A share of 2 at offset (3, 0,
            // 0) adds nothing about x and 2 * 9 = 18 about y and about z.
            total[k] += share * (d.length2() - d[k] * d[k]);
        }
    }
    return total;
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get())) {
    dynamics_->setGravity(ToBt(gravity_));
    dynamics_->getPairCache()->setOverlapFilterCallback(&layerFilter_);
}

namespace {

// A dynamic body meets others on its own object's layer, whatever the layers of the colliders
// in its compound; a standalone collider on its object's.
int ObjectLayer(const btCollisionObject& object) {
    // The user index says which record type the user pointer holds, so it has to be checked before
    // the cast. An object with neither index, or without a game object, counts as layer 0.
    const Component* owner = nullptr;
    if (object.getUserIndex() == COLLIDER_OBJECT)
        owner = static_cast<const ColliderProxy*>(object.getUserPointer())->collider;
    else if (object.getUserIndex() == BODY_OBJECT)
        owner = static_cast<const BodyProxy*>(object.getUserPointer())->rigidbody;
    return owner && owner->gameObject() ? owner->gameObject()->layer() : 0;
}

} // namespace

// Both objects must accept each other's group before layers are compared. A trigger has mask 0 and
// so fails here with every partner, which keeps it out of the pair cache.
bool PhysicsWorld::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Bullet's own test, which a filter callback replaces.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !first || !second || !LayerMask::CollisionIgnored(ObjectLayer(*first), ObjectLayer(*second));
}

// Members are destroyed in reverse order of declaration, so the collider and body records go
// before dynamics_. Their objects must leave the Bullet world first, or it would be left with
// pointers to freed memory.
PhysicsWorld::~PhysicsWorld() {
    // Components leave before their world's services go, so this is empty in practice; the
    // components themselves are gone by now, so only the Bullet side is touched.
    for (auto& p : colliders_)
        if (p->object) dynamics_->removeCollisionObject(p->object.get());
    for (auto& b : bodies_)
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
}

Vector3 PhysicsWorld::gravity() const {
    return gravity_;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    // Stored as well as passed to Bullet, because bodies opt out of world gravity and take theirs
    // from gravity_ in ApplySettings. Without the loop below, existing bodies would keep the old
    // value.
    gravity_ = value;
    dynamics_->setGravity(ToBt(value));
    for (auto& b : bodies_)
        ApplySettings(*b);
}

// ============================================================================================
// Colliders
// ============================================================================================

void PhysicsWorld::AddCollider(Collider& collider) {
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    // Serials start at 1 and are not reused, so trigger pairs can tell this joining from an
    // earlier one of the same collider.
    proxy->serial = ++nextSerial_;
    proxy->geometry = collider.Geometry();
    collider.proxy_ = proxy.get();
    Place(*proxy);
    // Only the owning pointer moves into the list. The record stays at its address, so the raw
    // pointers that Place handed to Bullet and to the body remain valid.
    colliders_.push_back(std::move(proxy));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    // Copied now because EraseOwned destroys the record before Forget needs the serial.
    const std::uint64_t serial = proxy->serial;
    collider.proxy_ = nullptr;
    Unplace(*proxy);
    EraseOwned(colliders_, proxy);
    // Last, with the scene consistent again: the exits run the components' callbacks.
    triggers_.Forget(collider, serial);
}

// Keeps the record and its serial and replaces only the geometry and placement, so trigger pairs
// keyed by that serial still refer to this collider.
void PhysicsWorld::RebuildCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    Unplace(*proxy);
    proxy->geometry = collider.Geometry();
    Place(*proxy);
}

// Starts at the collider's own object and walks up through the parents. A Rigidbody whose proxy_
// is null has not joined or has already left, so the search passes it by; RemoveBody relies on
// this.
Rigidbody* PhysicsWorld::FindAttachedBody(const Collider& collider) {
    for (const GameObject* o = collider.gameObject(); o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body && body->proxy_) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::Place(ColliderProxy& p) {
    const Transform& t = *p.collider->transform();
    p.attached = FindAttachedBody(*p.collider);
    // Only a solid collider whose body is in the Bullet world becomes a compound child. Triggers
    // and colliders of kinematic bodies stand alone, yet keep `attached`, which the trigger tests
    // use to tell moving colliders from static ones.
    BodyProxy* owner = p.attached && !p.collider->isTrigger() && p.attached->proxy_->inWorld
                           ? p.attached->proxy_
                           : nullptr;
    p.mesh = p.geometry.mesh ? meshes_.Get(p.geometry.mesh) : nullptr;
    p.shape = MakeShape(p.geometry, p.mesh.get(), owner != nullptr, p.concave);
    // Contacts with a compound report the child shape, and this pointer leads ProxyOf from there
    // back to the collider.
    p.shape->setUserPointer(&p);
    p.seenScale = t.lossyScale();
    FitShape(*p.shape, p.geometry, p.seenScale);
    if (owner) {
        p.compound = owner;
        // Must come before the rebuild, which fills the compound from this list and assigns
        // childIndex.
        owner->children.push_back(&p);
        RebuildCompound(*owner);
    } else {
        PlaceStandalone(p);
    }
    // Marks the current pose as seen, so that the next Sync does not take the placement for a
    // move.
    p.seenVersion = ReadVersion(t);
}

void PhysicsWorld::PlaceStandalone(ColliderProxy& p) {
    const bool trigger = p.collider->isTrigger();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserPointer(&p);
    object->setUserIndex(COLLIDER_OBJECT);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Set before the object is added, because Bullet computes its broadphase box from this pose on
    // adding.
    object->setWorldTransform(ShapePose(*p.collider->transform(), p.geometry));
    dynamics_->addCollisionObject(object.get(), trigger ? TRIGGER_GROUP : STANDALONE_GROUP,
                                  trigger ? TRIGGER_MASK : STANDALONE_MASK);
    p.object = std::move(object);
}

// Undoes Place in either form and leaves the record ready to be placed again. The shape is freed
// last: the standalone object or the body's compound holds a plain pointer to it until removed or
// rebuilt.
void PhysicsWorld::Unplace(ColliderProxy& p) {
    if (p.object) {
        dynamics_->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (BodyProxy* owner = p.compound) {
        std::erase(owner->children, &p);
        p.compound = nullptr;
        p.childIndex = -1;
        RebuildCompound(*owner);
    }
    p.shape.reset();
    p.attached = nullptr;
}

// Both tests are needed. After a body has joined, the search finds colliders that should now
// belong to it; after it has left, the search no longer returns it, and only the old `attached`
// value identifies its colliders.
void PhysicsWorld::Reattach(const Rigidbody* body) {
    for (auto& p : colliders_) {
        if (p->attached != body && FindAttachedBody(*p->collider) != body) continue;
        Unplace(*p);
        Place(*p);
    }
}

// ============================================================================================
// Bodies
// ============================================================================================

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    auto b = std::make_unique<BodyProxy>();
    b->rigidbody = &rigidbody;
    b->compound = std::make_unique<btCompoundShape>();
    // The mass of 1 is provisional and ApplySettings replaces it below. The null motion state
    // means that poses are read from the body itself, as WriteBack does.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(BODY_OBJECT);
    b->body->setActivationState(
        DISABLE_DEACTIVATION); // few bodies; a moved support never strands one
    // Has to be set before Reattach, since FindAttachedBody ignores a Rigidbody without a proxy.
    rigidbody.proxy_ = b.get();
    BodyProxy& proxy = *b;
    bodies_.push_back(std::move(b));
    ApplySettings(proxy);
    // A kinematic body stays out of the Bullet world, and Reattach then places its colliders as
    // standalone objects that follow their transforms.
    SetInWorld(proxy, !rigidbody.isKinematic());
    Reattach(&rigidbody);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyProxy* b = rigidbody.proxy_;
    if (!b) return;
    // Cleared first so that Reattach looks past this body. The record itself must outlive
    // Reattach, because Unplace still takes each child out of its compound.
    rigidbody.proxy_ = nullptr;
    SetInWorld(*b, false);
    Reattach(&rigidbody); // its colliders go to the next body up, or become static
    EraseOwned(bodies_, b);
}

void PhysicsWorld::RefreshBody(Rigidbody& rigidbody) {
    BodyProxy* b = rigidbody.proxy_;
    if (!b) return;
    ApplySettings(*b);
    // Placement depends on whether the body is in the world, so its colliders are placed again
    // only when that has changed.
    if (SetInWorld(*b, !rigidbody.isKinematic())) Reattach(&rigidbody);
}

// Returns whether the state changed. Velocities and forces are cleared in both directions, so a
// body that turns kinematic and back starts from rest at its transform's current pose.
bool PhysicsWorld::SetInWorld(BodyProxy& b, bool inWorld) {
    if (b.inWorld == inWorld) return false;
    btRigidBody& body = *b.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    if (inWorld) {
        const Transform& t = *b.rigidbody->transform();
        body.setWorldTransform(PoseOf(t));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.updateInertiaTensor();
        b.seenVersion = ReadVersion(t);
        dynamics_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    } else {
        dynamics_->removeRigidBody(&body);
    }
    b.inWorld = inWorld;
    return true;
}

void PhysicsWorld::ApplySettings(BodyProxy& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    using C = RigidbodyConstraints;
    // With this flag neither adding the body nor changing the world's gravity overwrites the
    // body's own gravity, so useGravity keeps its effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.setLinearFactor(
        AxisFactors(rb.constraints(), C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(
        AxisFactors(rb.constraints(), C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    UpdateMass(b);
}

void PhysicsWorld::UpdateMass(BodyProxy& b) {
    // Bullet treats a mass of zero as static, so the mass is held at MIN_MASS or above.
    const float mass = std::max(b.rigidbody->mass(), Rigidbody::MIN_MASS);
    b.body->setMassProps(mass, BodyInertia(b, mass));
    b.body->updateInertiaTensor();
}

void PhysicsWorld::RebuildCompound(BodyProxy& b) {
    btCompoundShape& compound = *b.compound;
    // Bullet fills the gap of a removed child with the last one; removing from the end avoids that
    // shuffling.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        compound.addChildShape(RelativePose(b, *b.children[i]), b.children[i]->shape.get());
        // FollowCollider updates a child's pose by this index, so it must match the position in
        // the compound after each joining or leaving.
        b.children[i]->childIndex = int(i);
    }
    UpdateMass(b);
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
}

// Expresses the shape's pose in the body's own space. With an unrotated body at (5, 0, 0) and a
// shape at (7, 0, 0) the result is an offset of (2, 0, 0).
btTransform PhysicsWorld::RelativePose(const BodyProxy& b, const ColliderProxy& child) const {
    return PoseOf(*b.rigidbody->transform()).inverse() *
           ShapePose(*child.collider->transform(), child.geometry);
}

} // namespace engine
