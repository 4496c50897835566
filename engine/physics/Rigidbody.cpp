/*
 * Holds the body's settings and passes them, with forces and velocities, to a Bullet body that the
 * physics scene owns. OnEnable joins the scene and OnDisable leaves it; between the two, most
 * setters store their value and then call Changed() so that the scene refreshes its record. Motion
 * calls go straight to the Bullet body through proxy_ and need it to be in the world, while pose
 * calls go through the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Proxies.h"

#include <algorithm>

namespace engine {
PP_DEFINE_TYPE(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field<&Rigidbody::mass_>("mass")
        .Field<&Rigidbody::drag_>("drag")
        .Field<&Rigidbody::angularDrag_>("angularDrag")
        .Field<&Rigidbody::useGravity_>("useGravity")
        .Field<&Rigidbody::isKinematic_>("isKinematic")
        .Field<&Rigidbody::constraints_>("constraints");
}

Rigidbody::~Rigidbody() {
    if (scene_) scene_->RemoveBody(*this); // left without OnDisable: should not happen
}

void Rigidbody::OnEnable() {
    // scene_ is set before AddBody, so a Changed() call made while the body is being added already
    // reaches the scene.
    scene_ = &gameObject()->world().GetService<PhysicsScene>();
    scene_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (!scene_) return;
    // scene_ is cleared before the removal: a Changed() call during RemoveBody then does nothing,
    // and the destructor does not remove the body a second time.
    PhysicsScene* scene = std::exchange(scene_, nullptr);
    scene->RemoveBody(*this);
}

// Outside a scene this does nothing; the stored fields are enough, since AddBody receives the
// whole component later.
void Rigidbody::Changed() {
    if (scene_) scene_->RefreshBody(*this);
}

// -- Settings ---------------------------------------------------------------------------------

void Rigidbody::SetMass(float value) {
    mass_ = std::max(value, MIN_MASS);
    Changed();
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(value, 0.0f);
} // read at every step

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    Changed();
}

void Rigidbody::SetKinematic(bool value) {
    // Setting the current value again returns here, so it costs no refresh and leaves the motion
    // alone.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    Changed();
}

// -- Motion -----------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    // Kinematic bodies stay out of the world, so inWorld also filters them out and they read as
    // zero.
    return proxy_ && proxy_->inWorld ? FromBt(proxy_->body->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!proxy_ || !proxy_->inWorld) return;
    btRigidBody& body = *proxy_->body;
    // Bullet's setter does not apply the linear factor, so it is applied here to keep frozen axes
    // still: (3, 2, 0) with factor (1, 0, 1) sets (3, 0, 0).
    body.setLinearVelocity(ToBt(value) * body.getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ && proxy_->inWorld ? FromBt(proxy_->body->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!proxy_ || !proxy_->inWorld) return;
    btRigidBody& body = *proxy_->body;
    body.setAngularVelocity(ToBt(value) * body.getAngularFactor());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!proxy_ || !proxy_->inWorld) return;
    btRigidBody& body = *proxy_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides the force by mass when it steps, so multiplying first cancels it: 10 at
        // mass 2 becomes a force of 20 and accelerates by 10.
        body.applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Bullet's force and impulse calls apply the linear factor themselves; writing the
        // velocity directly bypasses that, hence the explicit factor on the added part.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!proxy_ || !proxy_->inWorld) return;
    btRigidBody& body = *proxy_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Inverting the world inverse inertia gives the inertia tensor, which turns the wanted
        // angular acceleration into the torque that causes it.
        body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
}

// -- Pose -------------------------------------------------------------------------------------

Vector3 Rigidbody::position() const {
    // Read from the transform, not the Bullet body, so a MovePosition shows here at once, before
    // the scene has followed it.
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

// The scene follows the transform before the next query or step.
void Rigidbody::MovePosition(const Vector3& value) {
    transform()->SetPosition(value);
}

void Rigidbody::MoveRotation(const Quaternion& value) {
    transform()->SetRotation(value);
}

} // namespace engine
