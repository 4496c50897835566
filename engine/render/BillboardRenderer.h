// BillboardRenderer: camera-facing quads (particles, sparkles, confetti) drawn with the first
// material, normally a "Particles/Unlit" one. Whoever owns the particles writes `billboards`
// every frame; the renderer sorts them back to front per camera and draws them after the
// opaque scene.
#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

struct Billboard {
    Vector3 position{0.0f};   // world space, or local to the object without `worldSpace`
    Vector2 size{1.0f, 1.0f}; // width and height in world units
    float rotation = 0.0f;    // degrees, about the view axis
    Color color{1, 1, 1, 1};
};

class BillboardRenderer final : public Renderer {
    PP_COMPONENT(BillboardRenderer, Renderer)

    BillboardRenderer() { shadowCastingMode = ShadowCastingMode::Off; }

    std::vector<Billboard> billboards;
    bool worldSpace = true;

    Bounds bounds() const override;

    // The quads as seen by a camera at that pose, farther ones first, appended as world-space
    // triangles (clockwise towards the camera) with texture coordinates (0,0)-(1,1).
    void AppendQuads(const Vector3& cameraPosition, const Quaternion& cameraRotation,
                     std::vector<ImmediateVertex>& vertices, std::vector<std::uint32_t>& indices) const;

    static void Reflect(TypeBuilder<BillboardRenderer>& t);
};

} // namespace engine
