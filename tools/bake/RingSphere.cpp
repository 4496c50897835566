#include "tools/bake/RingSphere.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace bake {
namespace {

constexpr int MIN_RING_SEGMENTS = 6;

// Vertices under construction: each has a canonical index that all its copies (seam, pole)
// share, so normals are summed over the surface as if the copies were one vertex.
struct RingMesh {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> canonical;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(const engine::Vector3& p, const engine::Vector2& uv, std::uint32_t copyOf) {
        const auto index = std::uint32_t(positions.size());
        positions.push_back(p);
        uvs.push_back(uv);
        canonical.push_back(copyOf == UINT32_MAX ? index : copyOf);
        return index;
    }
    // Listed clockwise as seen from outside with u to the right and v up.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
};

engine::Vector3 Surface(const RadiusFunction& radius, const engine::Vector2& uv) {
    const engine::Vector3 d = SphereDirection(uv);
    return d * radius(d);
}

// Ring j's vertices, first index returned; the last one is the seam copy of the first.
std::uint32_t AddRing(RingMesh& m, const RadiusFunction& radius, int rings, int j) {
    const int n = RingSegments(rings, j);
    const float v = 1.0f - float(j) / float(rings);
    const std::uint32_t first = std::uint32_t(m.positions.size());
    for (int k = 0; k < n; ++k) {
        const engine::Vector2 uv(float(k) / float(n), v);
        m.Add(Surface(radius, uv), uv, UINT32_MAX);
    }
    m.Add(m.positions[first], engine::Vector2(1.0f, v), first);
    return first;
}

// Zips an upper ring (nu segments) to a lower one (nl segments), always advancing on the side
// whose next vertex comes first in u; integer comparisons keep the choice exact.
void StitchRings(RingMesh& m, std::uint32_t upper, int nu, std::uint32_t lower, int nl) {
    int i = 0, j = 0;
    while (i < nu || j < nl) {
        const bool advanceUpper = j == nl || (i < nu && (i + 1) * nl <= (j + 1) * nu);
        if (advanceUpper) {
            m.Triangle(upper + i, upper + i + 1, lower + j);
            ++i;
        } else {
            m.Triangle(upper + i, lower + j + 1, lower + j);
            ++j;
        }
    }
}

// One pole vertex per triangle of the fan, each at the middle u of its triangle.
void AddPoleFan(RingMesh& m, const RadiusFunction& radius, std::uint32_t ring, int n, bool top) {
    const engine::Vector2 poleUv(0.0f, top ? 1.0f : 0.0f);
    const engine::Vector3 pole = Surface(radius, poleUv);
    std::uint32_t canonicalPole = UINT32_MAX;
    for (int k = 0; k < n; ++k) {
        const engine::Vector2 uv((float(k) + 0.5f) / float(n), poleUv.y);
        const std::uint32_t p = m.Add(pole, uv, canonicalPole);
        if (canonicalPole == UINT32_MAX) canonicalPole = p;
        if (top)
            m.Triangle(p, ring + k + 1, ring + k);
        else
            m.Triangle(ring + k, ring + k + 1, p);
    }
}

std::vector<engine::Vector3> SmoothNormals(const RingMesh& m) {
    std::vector<engine::Vector3> sum(m.positions.size(), engine::Vector3(0.0f));
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
        const engine::Vector3& a = m.positions[m.triangles[t]];
        const engine::Vector3& b = m.positions[m.triangles[t + 1]];
        const engine::Vector3& c = m.positions[m.triangles[t + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the
        // front; its length is twice the area, which weights the sum.
        const engine::Vector3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) sum[m.canonical[m.triangles[t + k]]] += n;
    }
    std::vector<engine::Vector3> normals(m.positions.size());
    for (std::size_t v = 0; v < normals.size(); ++v) normals[v] = glm::normalize(sum[m.canonical[v]]);
    return normals;
}

} // namespace

int RingSegments(int rings, int j) {
    const float theta = std::numbers::pi_v<float> * float(j) / float(rings);
    return std::max(MIN_RING_SEGMENTS, int(std::lround(2.0f * float(rings) * std::sin(theta))));
}

engine::Vector3 SphereDirection(const engine::Vector2& uv) {
    const float theta = (1.0f - uv.y) * std::numbers::pi_v<float>; // from the top pole
    const float phi = uv.x * 2.0f * std::numbers::pi_v<float>;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

float PolarAngle(const engine::Vector3& direction) { return std::acos(std::clamp(direction.y, -1.0f, 1.0f)); }

float Longitude(const engine::Vector3& direction) {
    const float phi = std::atan2(direction.z, direction.x);
    return phi < 0.0f ? phi + 2.0f * std::numbers::pi_v<float> : phi;
}

engine::Mesh MakeRingSphere(const std::string& name, const RadiusFunction& radius, const RingSphereOptions& options) {
    RingMesh m;
    std::uint32_t previous = AddRing(m, radius, options.rings, 1);
    AddPoleFan(m, radius, previous, RingSegments(options.rings, 1), true);
    for (int j = 2; j < options.rings; ++j) {
        const std::uint32_t ring = AddRing(m, radius, options.rings, j);
        StitchRings(m, previous, RingSegments(options.rings, j - 1), ring, RingSegments(options.rings, j));
        previous = ring;
    }
    AddPoleFan(m, radius, previous, RingSegments(options.rings, options.rings - 1), false);

    engine::Mesh mesh(name);
    const std::size_t count = m.positions.size();
    mesh.SetVertices(m.positions);
    mesh.SetNormals(SmoothNormals(m));
    if (options.textureCoordinates) mesh.SetUVs(m.uvs);
    if (options.colors) mesh.SetColors(std::vector<engine::Color>(count, engine::Color::White()));
    mesh.SetTriangles(std::move(m.triangles));
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace bake
