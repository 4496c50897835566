// SphereCollider: a sphere of `radius` around `center` (local space). Under a non-uniform scale
// the radius is scaled by the largest of the three scale factors.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    PP_COMPONENT(SphereCollider, Collider)

    const Vector3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const Vector3& value);
    void SetRadius(float value);

    ColliderGeometry Geometry() const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace engine
