/*
 * Collects vertices and triangle indices in parallel arrays and turns them into an engine mesh.
 * Shapes append through AddVertex and AddTriangle, Transform may then move the newest vertices,
 * and Build derives the normals from the final positions, which is why no normals are stored or
 * transformed before.
 */
#include "tools/bake/MeshBuilder.h"

#include <cassert>

namespace bake {

std::uint32_t MeshBuilder::AddVertex(const engine::Vector3& position, const engine::Color& color,
                                     const engine::Vector2& uv) {
    positions_.push_back(position);
    colors_.push_back(color);
    uvs_.push_back(uv);
    return std::uint32_t(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const engine::Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The squared length of the cross product is (2 x area) squared, so the limit is an absolute
    // one: areas up to about 5e-11 are dropped, whatever the model's scale.
    if (glm::dot(n, n) <= 1e-20f) return;
    triangles_.insert(triangles_.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::Transform(const engine::Matrix4x4& m, std::uint32_t firstVertex) {
    assert(glm::determinant(engine::Matrix4x4(m)) > 0.0f);
    for (std::uint32_t v = firstVertex; v < positions_.size(); ++v)
        positions_[v] = engine::Vector3(m * engine::Vector4(positions_[v], 1.0f));
}

engine::Mesh MeshBuilder::Build(const std::string& name, bool textureCoordinates, bool colors) const {
    std::vector<engine::Vector3> normals(positions_.size(), engine::Vector3(0.0f));
    for (std::size_t t = 0; t < triangles_.size(); t += 3) {
        const engine::Vector3& a = positions_[triangles_[t]];
        const engine::Vector3 n = glm::cross(positions_[triangles_[t + 1]] - a, positions_[triangles_[t + 2]] - a);
        // The cross product stays unnormalised so that its length weights the sum by area.
        for (std::size_t k = 0; k < 3; ++k) normals[triangles_[t + k]] += n;
    }
    // Vertices whose triangles were all dropped have a zero sum, and normalising that would give
    // NaN; they get straight up instead.
    for (engine::Vector3& n : normals) n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : engine::Vector3(0, 1, 0);

    engine::Mesh mesh(name);
    mesh.SetVertices(positions_);
    mesh.SetNormals(std::move(normals));
    if (textureCoordinates) mesh.SetUVs(uvs_);
    if (colors) mesh.SetColors(colors_);
    mesh.SetTriangles(triangles_);
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace bake
