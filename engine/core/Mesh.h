// CPU-side triangle mesh: vertex streams, sub-meshes of triangle indices, and a version per
// stream so that the renderer uploads only what changed. Meshes are shared assets
// (std::shared_ptr<Mesh>); a mesh built at run time is owned by whoever made it.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    // Streams that can change independently; the renderer compares versions per stream.
    enum Stream : int { POSITIONS, NORMALS, COLORS, UVS, INDICES, STREAM_COUNT };

    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    int vertexCount() const { return int(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUVs(std::vector<Vector2> uv);

    // In-place editing for streams rewritten every frame (the skin's colours and positions).
    // The stream's version is bumped by the call, so take the reference, write, and let go
    // within the frame.
    std::vector<Vector3>& EditVertices();
    std::vector<Vector3>& EditNormals();
    std::vector<Color>& EditColors();
    std::vector<Vector2>& EditUVs();

    int subMeshCount() const { return int(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Triangle list (three indices per triangle) of one sub-mesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    // In-place editing of one sub-mesh's triangle list (made when missing), as for the streams.
    std::vector<std::uint32_t>& EditTriangles(int subMesh = 0);
    // All sub-meshes' triangles, concatenated in sub-mesh order.
    std::vector<std::uint32_t> triangles() const;
    int triangleCount() const;

    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // The box around `vertices` (empty when there are none), as RecalculateBounds makes it.
    static Bounds BoundsOf(const std::vector<Vector3>& vertices);
    // Bounds worked out elsewhere (for instance beside the vertices, off the main thread).
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    const Bounds& bounds() const { return bounds_; }

    void Clear();

    std::uint32_t version(Stream s) const { return versions_[s]; }

    // Empty when the streams agree (per-vertex streams empty or vertexCount long, indices in
    // range); otherwise a sentence saying what is wrong.
    std::string Validate() const;

private:
    void Bump(Stream s) { ++versions_[s]; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    Bounds bounds_;
    std::uint32_t versions_[STREAM_COUNT] = {};
};

} // namespace engine
