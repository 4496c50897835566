// Meshes for the physics tests and benchmarks, with texture coordinates. Front faces wind
// clockwise as seen from in front, so Cross(b - a, c - a) is the front normal.
#pragma once

#include "engine/core/Mesh.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace physicstest {

// The square [-1, 1]^2 in the plane z = 0, facing -Z: triangle 0 is the half above the
// diagonal y = x, triangle 1 the half below. uv = ((x + 1) / 2, (y + 1) / 2).
inline std::shared_ptr<engine::Mesh> MakeQuad() {
    auto mesh = std::make_shared<engine::Mesh>("quad");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A sphere of `radius` about the origin, facing out: 2 * slices * (stacks - 1) triangles.
// uv = (longitude / 2 pi, 1 - colatitude / pi).
inline std::shared_ptr<engine::Mesh> MakeUvSphere(int slices, int stacks, float radius) {
    auto mesh = std::make_shared<engine::Mesh>("sphere");
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> uv;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = std::numbers::pi_v<float> * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * std::numbers::pi_v<float> * float(j) / float(slices);
            positions.emplace_back(radius * std::sin(theta) * std::cos(phi),
                                   radius * std::cos(theta),
                                   radius * std::sin(theta) * std::sin(phi));
            uv.emplace_back(float(j) / float(slices), 1.0f - float(i) / float(stacks));
        }
    }
    auto at = [slices](int i, int j) { return std::uint32_t(i * (slices + 1) + j); };
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            if (i > 0)
                triangles.insert(triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            if (i < stacks - 1)
                triangles.insert(triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

} // namespace physicstest
