/*
 * Describes a sphere to the physics code in local space; each setter stores its value before
 * GeometryChanged(), so a Geometry() call from there sees the new shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(SphereCollider)

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field<&SphereCollider::center_>("center").Field<&SphereCollider::radius_>("radius");
}

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    GeometryChanged();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    // Goes out without the transform's scale applied.
    g.radius = radius_;
    return g;
}

} // namespace engine
