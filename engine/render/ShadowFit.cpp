#include "engine/render/ShadowFit.h"

#include "engine/math/Matrix.h"

#include <cmath>

namespace engine {

bool FitShadowFrustum(const Quaternion& lightRotation, std::span<const Bounds> casters, int mapSize,
                      ShadowFrustum& out) {
    if (casters.empty()) return false;
    const Matrix4x4 lightView = ViewMatrix(Vector3(0.0f), lightRotation);
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Bounds& b : casters) {
        const Vector3 c = MultiplyPoint3x4(lightView, b.center);
        const float r = glm::length(b.extents);
        lo = glm::min(lo, c - Vector3(r));
        hi = glm::max(hi, c + Vector3(r));
    }
    // A square map: the larger side decides the texel, with a margin for the soft filter.
    float side = std::max(hi.x - lo.x, hi.y - lo.y);
    if (side <= 0.0f) side = 1e-3f;
    const float texel = side * 1.1f / float(mapSize - 4);
    const float half = texel * float(mapSize) * 0.5f;
    const Vector2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const Vector2 snapped(std::floor(centre.x / texel) * texel, std::floor(centre.y / texel) * texel);
    // Depth: a little in front of the nearest caster; receivers beyond the far plane still
    // compare as "behind every caster".
    const float depth = hi.z - lo.z;
    const float near = lo.z - 0.05f * depth - texel, far = hi.z + 0.05f * depth + texel;
    const Matrix4x4 projection =
        Orthographic(snapped.x - half, snapped.x + half, snapped.y - half, snapped.y + half, near, far);
    out.depthRange = far - near;
    out.viewProjection = projection * lightView;
    out.texelWorld = texel;
    return true;
}

} // namespace engine
