// A small mesh under construction for the props: vertices (position, texture coordinate,
// colour) and clockwise front-facing triangles; normals are made at the end from the
// triangles (area-weighted), so a vertex shared by faces is smooth and a crease is made by
// giving each side its own vertices.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

class MeshBuilder {
public:
    std::uint32_t AddVertex(const engine::Vector3& position, const engine::Color& color,
                            const engine::Vector2& uv = engine::Vector2(0.0f));
    // Clockwise as seen from the front. A triangle without area is dropped (a loft's
    // collapsed tip, a lathe's axis), so no degenerate faces reach the file.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // a, b, c, d clockwise around the quad as seen from the front.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    std::uint32_t vertexCount() const { return std::uint32_t(positions_.size()); }

    // Moves the vertices from `firstVertex` on by a rigid transform (a mirror would turn the
    // faces inside out, so it is refused by an assert).
    void Transform(const engine::Matrix4x4& m, std::uint32_t firstVertex = 0);

    // The mesh with smooth normals per vertex; texture coordinates and colours only if asked.
    engine::Mesh Build(const std::string& name, bool textureCoordinates, bool colors) const;

private:
    std::vector<engine::Vector3> positions_;
    std::vector<engine::Color> colors_;
    std::vector<engine::Vector2> uvs_;
    std::vector<std::uint32_t> triangles_;
};

} // namespace bake
