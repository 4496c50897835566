/*
 * Answers the geometric questions the tests ask of a mesh: a triangle's corners, its face normal,
 * the nearest ray hit and the number of badly shared edges. All of it reads the index list from
 * GetTriangles(0), three successive indices per triangle, and nothing is changed or kept between
 * calls. Triangle and FaceNormal take a triangle number whose indices start at t * 3 and do no
 * range check, so callers must stay below the triangle count.
 */
#include "tests/tools/MeshChecks.h"

#include <glm/geometric.hpp>

#include <map>
#include <tuple>

namespace bake::test {

std::array<engine::Vector3, 3> Triangle(const engine::Mesh& mesh, std::size_t t) {
    const auto& tris = mesh.GetTriangles(0);
    return {mesh.vertices()[tris[t * 3]], mesh.vertices()[tris[t * 3 + 1]], mesh.vertices()[tris[t * 3 + 2]]};
}

engine::Vector3 FaceNormal(const engine::Mesh& mesh, std::size_t t) {
    const auto& tris = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    const engine::Vector3& a = v[tris[t * 3]];
    return glm::cross(v[tris[t * 3 + 1]] - a, v[tris[t * 3 + 2]] - a);
}

std::optional<float> RayDistance(const engine::Mesh& mesh, const engine::Vector3& origin, const engine::Vector3& direction) {
    // Moeller-Trumbore over every triangle, with a little slack at the edges: rays aimed at a
    // vertex (flesh and skin rings share directions) must not slip between triangles.
    constexpr float SLACK = 1e-5f;
    const auto& tris = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const engine::Vector3& a = v[tris[t]];
        const engine::Vector3 e1 = v[tris[t + 1]] - a, e2 = v[tris[t + 2]] - a;
        const engine::Vector3 p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // Close to zero when the ray runs parallel to the triangle or the triangle has no area,
        // where the divisions below would blow up. Either sign passes, so both sides count as
        // hits.
        if (std::abs(det) < 1e-12f) continue;
        const engine::Vector3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        if (u < -SLACK || u > 1.0f + SLACK) continue;
        const engine::Vector3 q = glm::cross(s, e1);
        const float w = glm::dot(direction, q) / det;
        if (w < -SLACK || u + w > 1.0f + SLACK) continue;
        const float distance = glm::dot(e2, q) / det;
        if (distance > 0.0f && (!best || distance < *best)) best = distance;
    }
    return best;
}

std::size_t OpenOrOverusedEdges(const engine::Mesh& mesh) {
    using Key = std::tuple<float, float, float>;
    // Numbers each distinct position in order of first sight. Matching is exact, so copies that
    // differ by a rounding error stay apart.
    std::map<Key, std::uint32_t> weld;
    std::vector<std::uint32_t> id;
    for (const engine::Vector3& p : mesh.vertices())
        id.push_back(weld.emplace(Key{p.x, p.y, p.z}, std::uint32_t(weld.size())).first->second);
    // The smaller id goes first, so both directions of an edge share one entry. A lone quad of two
    // triangles uses its diagonal twice and its four outer edges once, which returns 4.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    const auto& tris = mesh.GetTriangles(0);
    for (std::size_t t = 0; t < tris.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = id[tris[t + k]], b = id[tris[t + (k + 1) % 3]];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::size_t bad = 0;
    for (const auto& [edge, count] : uses) bad += count != 2;
    return bad;
}

} // namespace bake::test
