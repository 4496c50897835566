// MeshCollider: the triangles of a mesh (exact hits, triangle index and texture coordinate),
// or with `convex` its convex hull. A mesh on a dynamic (non-kinematic) Rigidbody always takes
// part as its convex hull: moving triangle meshes are not simulated.
//
// The geometry is read when the collider joins the scene or when SetSharedMesh is called;
// later edits of the mesh are not seen until the mesh is set again.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
    PP_COMPONENT(MeshCollider, Collider)

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

    ColliderGeometry Geometry() const override;
    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool convex_ = false;
};

} // namespace engine
