/*
 * Turns a mesh into the forms Bullet collides with and keeps the result for reuse. A BakedMesh
 * copies the geometry when constructed, then builds its triangle tree and its convex hull points
 * separately, each on first request. The cache hands out one shared bake per mesh and replaces it
 * once the mesh's position or index version has moved on.
 */
#include "engine/physics/BakedMesh.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <algorithm>

namespace engine {

BakedMesh::BakedMesh(const Mesh& mesh) {
    positions_.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices())
        positions_.push_back(ToBt(v));
    for (std::uint32_t i : mesh.triangles())
        indices_.push_back(int(i));
    // Kept only when there is one per vertex, so TextureCoord can index uv_ with the vertex
    // indices; otherwise it stays empty and lookups give zero.
    if (mesh.uv().size() == mesh.vertices().size()) uv_ = mesh.uv();
}

// index is not checked here and must be a valid triangle: triangle 2 reads indices 6, 7 and 8.
void BakedMesh::Triangle(int index, Vector3 (&corner)[3]) const {
    for (int k = 0; k < 3; ++k)
        corner[k] = FromBt(positions_[std::size_t(indices_[std::size_t(index * 3 + k)])]);
}

Vector2 BakedMesh::TextureCoord(int index, const Vector3& w) const {
    if (uv_.empty() || index < 0 || index >= triangleCount()) return Vector2(0.0f);
    Vector2 uv(0.0f);
    // The weights are used as given: (0.5, 0.5, 0) yields the midpoint of the first two corners'
    // coordinates.
    for (int k = 0; k < 3; ++k)
        uv += uv_[std::size_t(indices_[std::size_t(index * 3 + k)])] * w[k];
    return uv;
}

btBvhTriangleMeshShape& BakedMesh::Tree() {
    if (!tree_) {
        btIndexedMesh part;
        part.m_numTriangles = triangleCount();
        // Bullet keeps these pointers instead of copying the data, so indices_ and positions_ must
        // not change or reallocate while the tree exists. The tree likewise refers to arrays_,
        // which must outlive it.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
        part.m_triangleIndexStride = 3 * int(sizeof(int));
        part.m_numVertices = int(positions_.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
        part.m_vertexStride = int(sizeof(btVector3));
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays_ = std::make_unique<btTriangleIndexVertexArray>();
        arrays_->addIndexedMesh(part, PHY_INTEGER);
        tree_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
    }
    return *tree_;
}

const std::vector<btVector3>& BakedMesh::HullPoints() {
    // An empty hull_ means not built yet.
    if (hull_.empty() && !positions_.empty()) {
        btConvexHullShape all(&positions_[0].x(), int(positions_.size()), int(sizeof(btVector3)));
        // The support points sampled below include the shape's margin, so Bullet's default one
        // would push the hull outwards.
        all.setMargin(0.0f);
        // A hull of at most a few dozen corners: fine meshes would make slow hulls.
        btShapeHull reduced(&all);
        if (reduced.buildHull(0.0f) && reduced.numVertices() >= 4)
            hull_.assign(reduced.getVertexPointer(),
                         reduced.getVertexPointer() + reduced.numVertices());
        else
            hull_ = positions_; // flat or tiny: the points themselves
    }
    return hull_;
}

std::shared_ptr<BakedMesh> BakedMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    // Entries hold their mesh weakly, so the cache does not keep it alive; bakes of destroyed
    // meshes are dropped on the next call.
    std::erase_if(entries_, [](const Entry& e) { return e.mesh.expired(); });
    const std::uint32_t positions = mesh->version(Mesh::POSITIONS);
    const std::uint32_t indices = mesh->version(Mesh::INDICES);
    for (Entry& e : entries_) {
        if (e.mesh.lock() != mesh) continue;
        if (e.positions != positions || e.indices != indices) {
            // Assigning a new bake leaves the old one intact for whoever still shares it.
            e = {mesh, positions, indices, std::make_shared<BakedMesh>(*mesh)};
        }
        return e.baked;
    }
    entries_.push_back({mesh, positions, indices, std::make_shared<BakedMesh>(*mesh)});
    return entries_.back().baked;
}

} // namespace engine
