// Transform: position, rotation and scale of a game object, local to its parent, and the
// parent/child hierarchy with sibling order.
//
// Invariant: local values are the truth; world values are computed on read and cached. A
// cached world transform is dirty whenever any ancestor's local values changed since it was
// computed, and a dirty transform's descendants are all dirty too, so marking stops at the
// first node that is already dirty. Scale is not inherited through rotation exactly (lossy
// scale), as usual for engine transforms.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    PP_COMPONENT(Transform, Component)

    // -- Local values ------------------------------------------------------------------------
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // -- World values ------------------------------------------------------------------------
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    // Turns the object so that its +Z points along `direction` (world up kept as up).
    void SetForward(const Vector3& direction);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // -- Conversions -------------------------------------------------------------------------
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions: rotation only, length kept.
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    // Vectors: rotation and scale.
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // -- Motion ------------------------------------------------------------------------------
    // Self: rotation = rotation * Euler(degrees); World: rotation = Euler(degrees) * rotation.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns position and rotation about a world point and world axis.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    // Points +Z at the target; `worldUp` hints the up direction.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

    // -- Hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform* root() const;
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // With `worldPositionStays` the world pose is kept and local values change; without it
    // the local values are kept. A parent inside this object's own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set by every change to this transform or an ancestor; callers clear it.
    bool hasChanged = true;

    // Grows whenever the world pose may have changed since it was last read. Systems that
    // mirror poses (physics, renderer) keep the number they saw and re-read on a difference;
    // unlike hasChanged, any number of readers can use it.
    std::uint32_t worldVersion() const { return worldVersion_; }

private:
    friend class World;

    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 localToWorld_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    std::uint32_t worldVersion_ = 1;
};

} // namespace engine
