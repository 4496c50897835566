// A mesh's geometry as the physics reads it (private to engine/physics): positions, one
// triangle list over all sub-meshes, texture coordinates, and Bullet's triangle tree and convex
// hull points made on first use. Baked meshes are cached per mesh and geometry version, so
// colliders that share a mesh, or a pooled collider enabled again, share one bake.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <btBulletCollisionCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BakedMesh {
public:
    explicit BakedMesh(const Mesh& mesh);
    BakedMesh(const BakedMesh&) = delete;
    BakedMesh& operator=(const BakedMesh&) = delete;

    int triangleCount() const { return int(indices_.size() / 3); }
    bool empty() const { return indices_.empty(); }
    // Corners of triangle `index` in the mesh's local space.
    void Triangle(int index, Vector3 (&corner)[3]) const;
    // The texture coordinate at barycentric weights `w` of triangle `index`; zero without UVs.
    Vector2 TextureCoord(int index, const Vector3& w) const;

    // Bullet's triangle tree, made on the first call.
    btBvhTriangleMeshShape& Tree();
    // The corners of the mesh's convex hull, made on the first call.
    const std::vector<btVector3>& HullPoints();

private:
    std::vector<btVector3> positions_;
    std::vector<int> indices_;
    std::vector<Vector2> uv_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
    std::vector<btVector3> hull_;
};

class BakedMeshCache {
public:
    // The bake of the mesh's current geometry (a new one when the mesh changed since).
    std::shared_ptr<BakedMesh> Get(const std::shared_ptr<Mesh>& mesh);

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint32_t positions = 0;
        std::uint32_t indices = 0;
        std::shared_ptr<BakedMesh> baked;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
