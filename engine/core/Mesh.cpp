/*
 * Holds a mesh's vertex streams and its triangle indices, split into sub-meshes. Setters replace a
 * whole array and the Edit methods hand out a reference for changes in place; both call Bump for
 * the stream concerned. Nothing is cross-checked on the way in, so arrays may disagree until
 * Validate is asked. Normals and bounds do not follow the vertices by themselves: the Recalculate
 * methods have to be called after a change.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Bump(POSITIONS);
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Bump(NORMALS);
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Bump(COLORS);
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Bump(UVS);
}

// Bump runs before the caller writes. Fetch the reference again for each round of edits, as later
// writes through a kept one are not announced.
std::vector<Vector3>& Mesh::EditVertices() {
    Bump(POSITIONS);
    return vertices_;
}
std::vector<Vector3>& Mesh::EditNormals() {
    Bump(NORMALS);
    return normals_;
}
std::vector<Color>& Mesh::EditColors() {
    Bump(COLORS);
    return colors_;
}
std::vector<Vector2>& Mesh::EditUVs() {
    Bump(UVS);
    return uv_;
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains, so a count of 0 gives 1. Shrinking drops the indices of the
    // sub-meshes cut off.
    subMeshes_.resize(std::size_t(std::max(count, 1)));
    Bump(INDICES);
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<std::uint32_t> empty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
    return subMeshes_[std::size_t(subMesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // Grows the list on demand, with empty sub-meshes in between: index 3 on a mesh with one
    // sub-mesh makes four.
    if (subMesh >= subMeshCount()) subMeshes_.resize(std::size_t(subMesh) + 1);
    subMeshes_[std::size_t(subMesh)] = std::move(indices);
    Bump(INDICES);
}

std::vector<std::uint32_t>& Mesh::EditTriangles(int subMesh) {
    // A reference has to be returned, so a negative index means sub-mesh 0 here, whereas
    // SetTriangles ignores it. Growing the list can invalidate references obtained earlier for
    // other sub-meshes.
    subMesh = std::max(subMesh, 0);
    if (subMesh >= subMeshCount()) subMeshes_.resize(std::size_t(subMesh) + 1);
    Bump(INDICES);
    return subMeshes_[std::size_t(subMesh)];
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    // Divides the total, not each sub-mesh: lists of 4 and 5 indices count as 3 triangles.
    return int(n / 3);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    for (const auto& s : subMeshes_) {
        // Stops before an incomplete last triangle; with 7 indices only the first 6 are used.
        // Triangles naming a missing vertex are skipped below.
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // The unnormalised cross product weights each face by its area.
            const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        // Vertices without a face, or whose faces cancel out, have a sum near zero. They get the
        // up vector, which avoids a division by zero.
        v = len > 1e-20f ? v / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(n));
}

void Mesh::RecalculateBounds() {
    bounds_ = BoundsOf(vertices_);
}

Bounds Mesh::BoundsOf(const std::vector<Vector3>& vertices) {
    if (vertices.empty()) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Midpoint and half size: x values from 1 to 5 give 3 and 2.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    // Keeps one empty sub-mesh, the same minimum that SetSubMeshCount holds to.
    subMeshes_.assign(1, {});
    bounds_ = {};
    for (int s = 0; s < STREAM_COUNT; ++s) Bump(Stream(s));
}

// Returns a description of the first problem found, or an empty string when the arrays agree.
std::string Mesh::Validate() const {
    const std::size_t n = vertices_.size();
    // An empty stream is allowed and means the mesh does without it; otherwise it needs one entry
    // per vertex.
    auto streamOk = [n](std::size_t size) { return size == 0 || size == n; };
    if (!streamOk(normals_.size())) return fmt::format("{} normals for {} vertices", normals_.size(), n);
    if (!streamOk(colors_.size())) return fmt::format("{} colours for {} vertices", colors_.size(), n);
    if (!streamOk(uv_.size())) return fmt::format("{} texture coordinates for {} vertices", uv_.size(), n);
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        const auto& idx = subMeshes_[s];
        if (idx.size() % 3 != 0) return fmt::format("sub-mesh {} has {} indices, not a multiple of 3", s, idx.size());
        for (std::uint32_t i : idx)
            if (i >= n) return fmt::format("sub-mesh {} uses vertex {} of {}", s, i, n);
    }
    return {};
}

} // namespace engine
