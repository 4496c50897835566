/*
 * Collects vertices in parallel arrays and triangles in one index list per sub-mesh, then turns
 * them into a mesh with smooth normals. The current group is stamped on each new vertex and the
 * current sub-mesh picks the triangle list, so both have to be chosen before the geometry they
 * apply to. AddGrid works out a winding and feeds AddTriangle; Build computes the normals last,
 * from the positions as Translate and Map left them.
 */
#include "tools/kitchen/KitMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace bake {
namespace {

using engine::Vector3;

// The exact bits of a position within a group: copies made by copying the position match.
using WeldKey = std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t>;

std::uint32_t Bits(float f) {
    if (f == 0.0f) f = 0.0f; // -0 and +0 weld
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

void KitMesh::UseSubMesh(int subMesh) {
    subMesh_ = subMesh;
    // Sub-meshes skipped over stay as empty lists, so asking for 2 straight after 0 still keeps
    // the numbers 0, 1 and 2 in place.
    if (std::size_t(subMesh) >= subMeshes_.size()) subMeshes_.resize(std::size_t(subMesh) + 1);
}

std::uint32_t KitMesh::AddVertex(const Vector3& position, const engine::Color& color, const engine::Vector2& uv) {
    positions_.push_back(position);
    colors_.push_back(color);
    uvs_.push_back(uv);
    groups_.push_back(group_);
    return std::uint32_t(positions_.size() - 1);
}

void KitMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The length of n is twice the triangle's area, so this drops areas up to 5e-10; the vertices
    // stay.
    if (glm::dot(n, n) <= 1e-18f) return;
    subMeshes_[std::size_t(subMesh_)].insert(subMeshes_[std::size_t(subMesh_)].end(), {a, b, c});
}

void KitMesh::AddGrid(const std::vector<std::vector<std::uint32_t>>& rows, const Outward& outward) {
    float vote = 0.0f;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t k = 0; k + 1 < rows[i].size(); ++k) {
            const Vector3& a = positions_[rows[i][k]];
            const Vector3& b = positions_[rows[i][k + 1]];
            const Vector3& c = positions_[rows[i + 1][k + 1]];
            const Vector3& d = positions_[rows[i + 1][k]];
            // Crossing the diagonals still works when one side of the quad has collapsed to a
            // point. The result's length is twice the area, so large faces outvote slivers.
            const Vector3 n = glm::cross(c - a, d - b); // the normal of the quad a, b, c, d
            vote += glm::dot(n, outward((a + b + c + d) * 0.25f));
        }
    const bool forward = vote >= 0.0f;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t k = 0; k + 1 < rows[i].size(); ++k) {
            const std::uint32_t a = rows[i][k], b = rows[i][k + 1], c = rows[i + 1][k + 1], d = rows[i + 1][k];
            if (forward) {
                AddTriangle(a, b, c);
                AddTriangle(a, c, d);
            } else {
                AddTriangle(a, c, b);
                AddTriangle(a, d, c);
            }
        }
}

void KitMesh::Translate(const Vector3& offset) {
    for (Vector3& p : positions_) p += offset;
}

void KitMesh::Map(std::uint32_t firstVertex, const std::function<Vector3(const Vector3&)>& map) {
    for (std::size_t v = firstVertex; v < positions_.size(); ++v) positions_[v] = map(positions_[v]);
}

Vector3 KitMesh::BoundsCentre() const {
    // With no vertices these limits cancel out to a centre of zero.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

engine::Mesh KitMesh::Build(const std::string& name, bool textureCoordinates, bool colors) const {
    // The cross products are summed without normalising, which is what weights each face by its
    // area.
    std::vector<Vector3> faceSums(positions_.size(), Vector3(0.0f));
    for (const auto& tris : subMeshes_)
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Vector3& a = positions_[tris[t]];
            const Vector3 n = glm::cross(positions_[tris[t + 1]] - a, positions_[tris[t + 2]] - a);
            for (std::size_t k = 0; k < 3; ++k) faceSums[tris[t + k]] += n;
        }
    std::map<WeldKey, Vector3> welded;
    const auto key = [&](std::size_t v) {
        return WeldKey{groups_[v], Bits(positions_[v].x), Bits(positions_[v].y), Bits(positions_[v].z)};
    };
    // All sums must be complete before the first normal is read, or copies along a seam would get
    // different normals.
    for (std::size_t v = 0; v < positions_.size(); ++v) welded[key(v)] += faceSums[v];
    std::vector<Vector3> normals(positions_.size());
    for (std::size_t v = 0; v < positions_.size(); ++v) {
        const Vector3 n = welded[key(v)];
        // Vertices without triangles, or whose faces cancel out, get +Y, since normalising a zero
        // vector gives no usable direction.
        normals[v] = glm::dot(n, n) > 0.0f ? glm::normalize(n) : Vector3(0, 1, 0);
    }

    engine::Mesh mesh(name);
    mesh.SetVertices(positions_);
    mesh.SetNormals(std::move(normals));
    if (textureCoordinates) mesh.SetUVs(uvs_);
    if (colors) mesh.SetColors(colors_);
    mesh.SetSubMeshCount(int(subMeshes_.size()));
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) mesh.SetTriangles(subMeshes_[s], int(s));
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace bake
