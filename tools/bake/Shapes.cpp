/*
 * Generates surfaces into a MeshBuilder: lathed profiles, lofts through rings of points, and
 * subdivided quads; TubeRings only computes rings, for Loft to skin. Lathe and Quad get their
 * facing from the order of their input, whereas Loft and its caps test the geometry and flip the
 * winding to face outward. Tips and axis points may produce triangles without area, which the
 * generators leave to AddTriangle to drop.
 */
#include "tools/bake/Shapes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

engine::Vector3 Centroid(const std::vector<engine::Vector3>& ring) {
    engine::Vector3 sum(0.0f);
    for (const engine::Vector3& p : ring) sum += p;
    return sum / float(ring.size());
}

// One lathe ring: a single vertex on the axis, or `segments` vertices around it.
std::vector<std::uint32_t> LatheRing(MeshBuilder& b, const ProfilePoint& p, int segments, const engine::Color& c) {
    // On the axis all segments would coincide, so one shared vertex stands for the ring and gets a
    // single smooth normal.
    if (p.r <= 0.0f) return {b.AddVertex({0.0f, p.y, 0.0f}, c)};
    std::vector<std::uint32_t> ring;
    for (int k = 0; k < segments; ++k) {
        const float phi = 2.0f * std::numbers::pi_v<float> * float(k) / float(segments);
        ring.push_back(b.AddVertex({p.r * std::cos(phi), p.y, p.r * std::sin(phi)}, c));
    }
    return ring;
}

// The modulo does two jobs: it closes the ring, as k = segments wraps to vertex 0, and it makes a
// one-vertex axis ring answer every k with that vertex.
std::uint32_t At(const std::vector<std::uint32_t>& ring, int k) { return ring[std::size_t(k) % ring.size()]; }

void Cap(MeshBuilder& b, const std::vector<engine::Vector3>& ring, const engine::Vector3& awayFrom,
         const engine::Color& color) {
    const engine::Vector3 centre = Centroid(ring);
    const std::uint32_t c = b.AddVertex(centre, color);
    std::vector<std::uint32_t> rim;
    // The rim gets fresh vertices instead of the side's, so the cap keeps its own colour and a
    // sharp edge against the sides.
    for (const engine::Vector3& p : ring) rim.push_back(b.AddVertex(p, color));
    const engine::Vector3 n = glm::cross(ring[0] - centre, ring[1] - centre);
    // The cap must face away from the neighbouring ring. The first fan triangle decides for the
    // whole fan, so the ring's first two points must not be in line with its centroid.
    const bool forward = glm::dot(n, centre - awayFrom) > 0.0f;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const std::uint32_t p = rim[k], q = rim[(k + 1) % ring.size()];
        forward ? b.AddTriangle(c, p, q) : b.AddTriangle(c, q, p);
    }
}

// Whether quads (ring s point k, k+1; ring s+1 point k+1, k) face away from the centroid when
// listed in that order.
bool LoftForward(const std::vector<std::vector<engine::Vector3>>& rings) {
    // The first quad with area decides for the whole loft, so all rings must run the same way
    // round. A ring collapsed to a point gives a zero cross product and is passed over, which lets
    // a loft start with a tip.
    for (std::size_t s = 0; s + 1 < rings.size(); ++s) {
        const auto& r0 = rings[s];
        const auto& r1 = rings[s + 1];
        const engine::Vector3 n = glm::cross(r0[1] - r0[0], r1[0] - r0[0]);
        if (glm::dot(n, n) > 1e-16f) return glm::dot(n, (r0[0] + r0[1]) * 0.5f - Centroid(r0)) > 0.0f;
    }
    assert(false && "a loft without area");
    return true;
}

void LoftQuad(MeshBuilder& b, std::uint32_t a0, std::uint32_t a1, std::uint32_t b1, std::uint32_t b0, bool forward) {
    // (a0, a1, b1, b0) walks the quad; `forward` says that is clockwise from outside.
    forward ? b.AddQuad(a0, a1, b1, b0) : b.AddQuad(a0, b0, b1, a1);
}

} // namespace

void Lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments,
           const std::function<engine::Color(std::size_t point)>& color) {
    // The profile needs at least one point, and its direction sets the facing: running from low y
    // to high y puts the front on the outside.
    std::vector<std::uint32_t> previous = LatheRing(b, profile[0], segments, color(0));
    for (std::size_t i = 1; i < profile.size(); ++i) {
        const std::vector<std::uint32_t> ring = LatheRing(b, profile[i], segments, color(i));
        for (int k = 0; k < segments; ++k) {
            // Front on the right of the profile: (A_k, B_k, A_k+1) and (A_k+1, B_k, B_k+1).
            b.AddTriangle(At(previous, k), At(ring, k), At(previous, k + 1));
            // Beside an axis ring one triangle of each pair names the same vertex twice and is
            // dropped; the other remains as a slice of the fan.
            b.AddTriangle(At(previous, k + 1), At(ring, k), At(ring, k + 1));
        }
        previous = ring;
    }
}

void Loft(MeshBuilder& b, const std::vector<std::vector<engine::Vector3>>& rings, const LoftOptions& options) {
    const std::size_t n = rings[0].size();
    const bool forward = LoftForward(rings);
    if (options.hardEdges) {
        // Each side gets its own strip of vertices, shared along the length but not with the next
        // side, so normals crease between sides and colours stay flat. Four points and three rings
        // take 24 vertices here against 12 in the smooth branch.
        for (std::size_t k = 0; k < n; ++k) {
            const engine::Color c = options.sideColor(k);
            std::uint32_t p0 = b.AddVertex(rings[0][k], c), p1 = b.AddVertex(rings[0][(k + 1) % n], c);
            for (std::size_t s = 1; s < rings.size(); ++s) {
                const std::uint32_t q0 = b.AddVertex(rings[s][k], c), q1 = b.AddVertex(rings[s][(k + 1) % n], c);
                LoftQuad(b, p0, p1, q1, q0, forward);
                p0 = q0;
                p1 = q1;
            }
        }
    } else {
        std::vector<std::uint32_t> previous;
        for (std::size_t s = 0; s < rings.size(); ++s) {
            std::vector<std::uint32_t> ring;
            // Neighbouring sides share these vertices, so the colour belongs to point k and blends
            // toward that of point k + 1 across the side.
            for (std::size_t k = 0; k < n; ++k) ring.push_back(b.AddVertex(rings[s][k], options.sideColor(k)));
            if (s > 0)
                for (std::size_t k = 0; k < n; ++k)
                    LoftQuad(b, previous[k], previous[(k + 1) % n], ring[(k + 1) % n], ring[k], forward);
            previous = ring;
        }
    }
    const auto collapsed = [](const std::vector<engine::Vector3>& ring) { return ring.front() == ring.back() && ring[0] == ring[1]; };
    // A tip that ends in a single point is already closed and gets no cap. The neighbouring ring's
    // centroid tells Cap which way is inward, so a capped loft needs at least two rings.
    if (options.capStart && !collapsed(rings.front())) Cap(b, rings.front(), Centroid(rings[1]), options.capColor);
    if (options.capEnd && !collapsed(rings.back())) Cap(b, rings.back(), Centroid(rings[rings.size() - 2]), options.capColor);
}

std::vector<std::vector<engine::Vector3>> TubeRings(const std::vector<engine::Vector3>& path,
                                                    const std::vector<float>& radii, int segments) {
    // A frame carried along the path (each step turns it by the least rotation), so the rings
    // do not twist.
    std::vector<std::vector<engine::Vector3>> rings;
    engine::Vector3 tangent = glm::normalize(path[1] - path[0]);
    // The reference axis switches to x when the path starts nearly vertical, because a cross
    // product with a parallel axis would vanish and could not be normalised.
    engine::Vector3 side = glm::normalize(glm::cross(tangent, std::abs(tangent.y) < 0.9f ? engine::Vector3(0, 1, 0)
                                                                                          : engine::Vector3(1, 0, 0)));
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Inner points take the direction between their two neighbours, so a ring at a bend lies
        // midway; the clamped indices make it one-sided at the ends. The points used must not
        // coincide.
        const engine::Vector3 next = glm::normalize(path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0]);
        // Removing the part of side along the new tangent keeps it perpendicular while changing it
        // as little as possible.
        side = glm::normalize(side - next * glm::dot(side, next));
        tangent = next;
        const engine::Vector3 other = glm::cross(tangent, side);
        std::vector<engine::Vector3> ring;
        for (int k = 0; k < segments; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(segments);
            // Radii are read per path point, so there must be as many as points. A radius of 0
            // collapses the ring to a tip, which Loft leaves uncapped.
            ring.push_back(path[i] + (side * std::cos(a) + other * std::sin(a)) * radii[i]);
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

void Quad(MeshBuilder& b, const engine::Vector3& centre, const engine::Vector3& right, const engine::Vector3& up,
          int divisions, const std::function<engine::Color(const engine::Vector2& uv)>& color) {
    const std::uint32_t first = b.vertexCount();
    const int n = divisions + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const engine::Vector2 uv(float(i) / float(divisions), float(j) / float(divisions));
            // Right and up are half extents: uv 0 maps to -1 and uv 1 to +1, so the quad spans
            // twice each vector. With 2 divisions uv.x runs 0, 0.5, 1, giving 9 vertices and 4
            // cells.
            b.AddVertex(centre + right * (uv.x * 2.0f - 1.0f) + up * (uv.y * 2.0f - 1.0f), color(uv), uv);
        }
    const auto at = [&](int i, int j) { return first + std::uint32_t(j * n + i); };
    // Seen from the front (right to the right, up up): bottom-left, top-left, top-right,
    // bottom-right is clockwise.
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) b.AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

} // namespace bake
