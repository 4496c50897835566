/*
 * Describes a box collider by its centre and full size, and asks for the shape to be rebuilt
 * whenever one of its setters runs.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field<&BoxCollider::center_>("center").Field<&BoxCollider::size_>("size");
}

// Unlike SetTrigger, an equal value still requests a rebuild.
void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size_ = value;
    GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

} // namespace engine
