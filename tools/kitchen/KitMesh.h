// A mesh under construction for the kitchen content: vertices (position, colour, texture
// coordinate) in smoothing groups, triangles in sub-meshes (one material each: a produce part
// draws its skin and its cut faces with different materials). Surfaces are added as grids of
// vertex rows and wound by their outward direction, so a shape's code says where "out" is
// instead of working out each quad's order.
//
// Normals are made at the end from the triangles (area-weighted) and shared by every vertex
// of one smoothing group at the same position: a seam or a pole made of copies shades
// smoothly, and the edge between two groups (skin and cut face) stays a crease.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bake {

class KitMesh {
public:
    using Outward = std::function<engine::Vector3(const engine::Vector3& point)>;

    // Later vertices go into a new smoothing group; later triangles into sub-mesh `subMesh`.
    void NewGroup() { ++group_; }
    void UseSubMesh(int subMesh);

    std::uint32_t AddVertex(const engine::Vector3& position, const engine::Color& color,
                            const engine::Vector2& uv = engine::Vector2(0.0f));
    // Front faces have cross(b - a, c - a) pointing out (the engine's clockwise fronts). A
    // triangle without area is dropped (a collapsed pole, an edge on the axis).
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Quads between neighbouring rows and neighbouring columns of `rows` (equal lengths; an
    // index may repeat to collapse a row to a point). The whole grid is wound one way: the way
    // in which its faces agree most with `outward` at their centres.
    void AddGrid(const std::vector<std::vector<std::uint32_t>>& rows, const Outward& outward);

    const engine::Vector3& position(std::uint32_t v) const { return positions_[v]; }
    std::uint32_t vertexCount() const { return std::uint32_t(positions_.size()); }

    // Moves every vertex by `offset` (a part re-centred on its own middle).
    void Translate(const engine::Vector3& offset);
    // Moves the vertices from `firstVertex` on through `map`, which must not mirror (a shape
    // built flat and then bent into place keeps its winding).
    void Map(std::uint32_t firstVertex, const std::function<engine::Vector3(const engine::Vector3&)>& map);
    // Middle of the axis-aligned box around every vertex.
    engine::Vector3 BoundsCentre() const;

    engine::Mesh Build(const std::string& name, bool textureCoordinates, bool colors) const;

private:
    std::vector<engine::Vector3> positions_;
    std::vector<engine::Color> colors_;
    std::vector<engine::Vector2> uvs_;
    std::vector<int> groups_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    int group_ = 0;
    int subMesh_ = 0;
};

} // namespace bake
