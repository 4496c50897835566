/*
 * Ties a collider's time in the world's PhysicsScene to its enabled state: enabling stores the
 * scene and joins it, changes made meanwhile become rebuild requests to that scene, and disabling
 * leaves it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PP_DEFINE_TYPE(Collider)

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field<&Collider::isTrigger_>("isTrigger");
}

Collider::~Collider() {
    if (scene_) scene_->RemoveCollider(*this); // left without OnDisable: should not happen
}

void Collider::SetTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    GeometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::FindAttachedBody(*this);
}

Bounds Collider::bounds() const {
    return proxy_ ? scene_->physicsWorld().BoundsOf(*proxy_) : Bounds{};
}

void Collider::OnEnable() {
    scene_ = &gameObject()->world().GetService<PhysicsScene>();
    scene_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (!scene_) return;
    // Cleared before the removal, so that a later destructor call finds no scene and does not
    // remove the collider twice.
    PhysicsScene* scene = std::exchange(scene_, nullptr);
    scene->RemoveCollider(*this);
}

void Collider::GeometryChanged() {
    // Without a scene there is nothing to rebuild; the changed field simply stays in the collider.
    if (scene_) scene_->RebuildCollider(*this);
}

} // namespace engine
