/*
 * Keeps the local pose of a node and derives its world pose from the parent chain on demand.
 * Setters write local values and end in MarkDirty, which passes staleness down the tree; readers
 * go through UpdateWorld, which rebuilds up the tree as far as needed. World setters first convert
 * their input into the parent's space, so they depend on the parent's current pose. Hierarchy
 * edits must keep parent_ and the parent's children_ in step, because dirtiness travels down one
 * and rebuilding climbs the other.
 */
#include "engine/core/Transform.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

#include <algorithm>

namespace engine {

PP_DEFINE_TYPE(Transform)

// ============================================================================================
// Cache
// ============================================================================================

void Transform::MarkDirty() {
    // Set before the early return, so a node that is already dirty still reports the change.
    hasChanged = true;
    if (dirty_) return; // descendants of a dirty node are dirty already
    dirty_ = true;
    // Counts once per clean-to-dirty turn, not once per setter. From version 5, two moves with no
    // read between them give 6; a pose read and one more move give 7. A mirroring system must
    // therefore read the pose after noting the number, or later moves leave it unchanged.
    ++worldVersion_;
    for (Transform* child : children_) child->MarkDirty();
}

// Cleans the ancestors before this node, so a clean node never sits under a dirty one. MarkDirty's
// early stop relies on that. Siblings and children stay dirty until they are read themselves.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Rotation is cached apart from the matrix, whose axes also carry scale. Normalizing at
        // each level keeps rounding errors from building up down a deep chain.
        worldRotation_ = Normalize(parent_->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// ============================================================================================
// Local values
// ============================================================================================

Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

// Writes both values before a single MarkDirty, so the subtree is walked at most once.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = Normalize(q);
    MarkDirty();
}

// ============================================================================================
// World values
// ============================================================================================

Vector3 Transform::position() const {
    UpdateWorld();
    // The matrix is column-major: column 3 holds the translation.
    return Vector3(localToWorld_[3]);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// Multiplies local scales up the chain per axis and ignores rotations, so it needs no cache: a
// scale of 3 under a parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Solves parent * local = q for local, hence the parent's inverse on the left; quaternion order
// matters.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Normalize(Inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = Normalize(q);
    }
    MarkDirty();
}

Vector3 Transform::forward() const { return rotation() * vec3::forward; }
Vector3 Transform::right() const { return rotation() * vec3::right; }
Vector3 Transform::up() const { return rotation() * vec3::up; }

void Transform::SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// ============================================================================================
// Conversions
// ============================================================================================

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return MultiplyPoint3x4(localToWorldMatrix(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undo parent first, then this node's own TRS; cheaper and steadier than a 4x4 inverse.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes translation, then rotation, then scale, the reverse of how TRS applies them. With
    // position (10,0,0), no rotation and scale 2, the point (14,0,0) gives 4 and then 2.
    const Vector3 unrotated = Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of a division by zero.
    return {localScale_.x != 0.0f ? unrotated.x / localScale_.x : 0.0f,
            localScale_.y != 0.0f ? unrotated.y / localScale_.y : 0.0f,
            localScale_.z != 0.0f ? unrotated.z / localScale_.z : 0.0f};
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    return MultiplyVector(localToWorldMatrix(), local);
}

// Subtracting the converted origin cancels the translation and leaves only inverse rotation and
// scale.
Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    return InverseTransformPoint(world) - InverseTransformPoint(Vector3(0.0f));
}

// ============================================================================================
// Motion
// ============================================================================================

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion q = Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    else
        SetRotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    // Both arguments are computed from the old pose before either is written. Around (1,0,0), an
    // object at (3,0,0) turned 180 degrees about Y has its offset (2,0,0) flipped and lands at
    // (-1,0,0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

// A Self offset is turned by the rotation but not scaled, so its length is in world units.
void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

// ============================================================================================
// Hierarchy
// ============================================================================================

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[std::size_t(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is also true for the node itself, so this refuses self-parenting as well as
    // cycles, which would make the parent and child walks endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'", name(), newParent->name());
        return;
    }
    // Taken before relinking: afterwards these reads would go through the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();
    // A root leaving its scene root list passes its scene on to nothing; a child that becomes
    // a root stays in the scene of the root it left.
    if (!newParent && parent_) go->sceneHandle_ = root()->gameObject()->sceneHandle_;

    // Also read before the link changes, so that World is told the state under the old parent.
    const bool wasActive = go->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    // The node joins as the last sibling, whatever its index was before.
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = Normalize(Inverse(parent_->rotation()) * worldRot);
            const Vector3 ps = parent_->lossyScale();
            // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes
            // 0.5. An axis where the parent's scale is zero gets 0.
            localScale_ = {ps.x != 0.0f ? worldScale.x / ps.x : 0.0f,
                           ps.y != 0.0f ? worldScale.y / ps.y : 0.0f,
                           ps.z != 0.0f ? worldScale.z / ps.z : 0.0f};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false; // force the walk: the whole subtree's cache is stale now
    MarkDirty();
    // Called last, when links, local values and dirty marks are all settled.
    go->world().OnParentChanged(go, wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& list = parent_->children_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped against the list without this node. Moving A to 2 in [A,B,C] leaves [B,C], and
    // inserting at 2 gives [B,C,A]. Poses don't depend on sibling order, so nothing is marked
    // dirty.
    const auto at = std::size_t(std::clamp(index, 0, int(list.size())));
    list.insert(list.begin() + std::ptrdiff_t(at), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // If the rest of the path fails under this child, the search goes on to later siblings of
        // the same name. For "a/b", a second "a" holding "b" is still found.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop has to run over a copy.
    const std::vector<Transform*> copy = children_;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

} // namespace engine
