/*
 * Turns a list of billboards into camera-facing quads and a world box for the whole group. Both
 * paths place a billboard by the same rule, through the object's transform unless worldSpace is
 * set, so a change to one must be made in the other. The quads are sorted and built anew for the
 * camera pose passed in, and the stored list keeps its order.
 */
#include "engine/render/BillboardRenderer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine {

PP_DEFINE_TYPE(BillboardRenderer)

void BillboardRenderer::Reflect(TypeBuilder<BillboardRenderer>& t) {
    t.Field<&BillboardRenderer::worldSpace>("worldSpace");
}

Bounds BillboardRenderer::bounds() const {
    if (billboards.empty()) return {transform()->position(), Vector3(0.0f)};
    // The box starts inside out, so the first billboard replaces both corners. An empty list has
    // to return earlier, or the extents would be negative.
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Billboard& b : billboards) {
        const Vector3 p = worldSpace ? b.position : transform()->TransformPoint(b.position);
        const float r = 0.5f * std::max(b.size.x, b.size.y);
        lo = glm::min(lo, p - Vector3(r));
        hi = glm::max(hi, p + Vector3(r));
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void BillboardRenderer::AppendQuads(const Vector3& cameraPosition, const Quaternion& cameraRotation,
                                    std::vector<ImmediateVertex>& vertices,
                                    std::vector<std::uint32_t>& indices) const {
    struct Placed {
        Vector3 position;
        float distance;
        const Billboard* billboard;
    };
    std::vector<Placed> placed;
    placed.reserve(billboards.size());
    for (const Billboard& b : billboards) {
        const Vector3 p = worldSpace ? b.position : transform()->TransformPoint(b.position);
        // The squared distance sorts the same as the distance and needs no root.
        placed.push_back({p, glm::dot(p - cameraPosition, p - cameraPosition), &b});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });

    const Vector3 right = cameraRotation * Vector3(1, 0, 0), up = cameraRotation * Vector3(0, 1, 0);
    static constexpr Vector2 CORNERS[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const Placed& p : placed) {
        const Billboard& b = *p.billboard;
        const float c = std::cos(b.rotation * DEG2RAD), s = std::sin(b.rotation * DEG2RAD);
        // Indices count from what the buffers already hold: with four vertices present, this quad
        // adds 4, 5, 6, 4, 6, 7.
        const auto first = std::uint32_t(vertices.size());
        for (const Vector2& corner : CORNERS) {
            // Scaling comes before turning; the other way round, a rotated oblong would be skewed.
            const Vector2 scaled = corner * b.size;
            const Vector2 turned(scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c);
            vertices.push_back({p.position + right * turned.x + up * turned.y, corner + Vector2(0.5f), b.color});
        }
        // Bottom-left, top-left, top-right, bottom-right: clockwise as the camera sees them.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
    }
}

} // namespace engine
