// Rigidbody: makes its object move under physics. The colliders on its object and on the
// descendants that have no nearer Rigidbody form its shape. After each fixed step the body
// writes its pose to its transform; moving the transform from code moves the body there
// (velocities are kept). A kinematic body is not moved by physics: it follows its transform,
// and dynamic bodies are pushed out of its way.
//
// Mass is at the transform's origin; the inertia is each collider's own, shifted to the origin
// (products of inertia are ignored). Constraints freeze motion along or about world axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

class PhysicsScene;
struct BodyProxy;

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
template <>
inline constexpr bool IS_FLAG_SET<RigidbodyConstraints> = true;

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) != RigidbodyConstraints::None;
}

enum class ForceMode {
    Force,          // newtons, applied over the next fixed step
    Acceleration,   // like Force, without regard to mass
    Impulse,        // newton-seconds, at once: velocity changes by impulse / mass
    VelocityChange, // at once, without regard to mass
};

class Rigidbody final : public Component {
    PP_COMPONENT(Rigidbody, Component)

    static constexpr float MIN_MASS = 1e-7f;

    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float value); // kilograms, at least MIN_MASS
    float drag() const { return drag_; }
    void SetDrag(float value); // 1/s: each step velocity is divided by (1 + drag * step)
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    // Switching to kinematic stops the body; switching back starts it at rest.
    void SetKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);

    // World-space velocities (units/s, radians/s); zero while kinematic or not in a scene.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // Frozen axes take no part. Ignored while kinematic or not in a scene.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the transform; the body is there for the next query or step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsScene;
    friend class PhysicsWorld;

    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    PhysicsScene* scene_ = nullptr; // set while the body is in a scene
    BodyProxy* proxy_ = nullptr;    // the scene's record of it, owned by the scene
};

} // namespace engine
