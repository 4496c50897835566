/*
 * Describes a mesh collider by its shared mesh and convex flag, and requests a rebuild when they
 * are set.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(MeshCollider)

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field<&MeshCollider::sharedMesh_>("sharedMesh").Field<&MeshCollider::convex_>("convex");
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    // No check for an equal pointer: setting the same mesh again is how its edits reach the scene.
    GeometryChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    GeometryChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.mesh = sharedMesh_;
    g.convex = convex_;
    return g;
}

} // namespace engine
