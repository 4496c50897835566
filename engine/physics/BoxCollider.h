// BoxCollider: a box of `size` around `center`, both in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    PP_COMPONENT(BoxCollider, Collider)

    const Vector3& center() const { return center_; }
    const Vector3& size() const { return size_; }
    void SetCenter(const Vector3& value);
    void SetSize(const Vector3& value);

    ColliderGeometry Geometry() const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

} // namespace engine
