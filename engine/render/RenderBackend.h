// The seam between the renderer and the GPU. The render system decides what is drawn, in
// which order and what must be uploaded; a backend only executes: it keeps GPU copies of
// meshes and textures under handles and draws what it is handed. Two backends exist: the
// GL ES 3 backend (GlBackend) and the null backend (headless runs, most tests).
//
// All calls come from the main thread, in this order per frame: BeginFrame, DrawShadowMap
// (when the key light casts shadows), then per camera BeginCamera and its draws, then
// DrawInterface per canvas, then EndFrame. Resource calls may come at any time.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture2D;
struct UiDrawList;

using MeshHandle = std::uint32_t;    // 0: none
using TextureHandle = std::uint32_t; // 0: plain white

enum class CullMode { Back, Off };

// Width and height of the key light's shadow map, in texels, unless the backend says otherwise.
inline constexpr int SHADOW_MAP_SIZE = 1024;

// What a shader reads, resolved from a Material (names looked up once per draw).
struct DrawMaterial {
    ShaderKind kind = ShaderKind::Standard;
    BlendMode blend = BlendMode::Opaque;
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    Color fleshColor{1, 1, 1, 1};
    float glossiness = 0.5f;
    float fleshGlossiness = 0.3f;
    TextureHandle mainTexture = 0;
    TextureHandle fleshTexture = 0;
};

struct MeshDraw {
    MeshHandle mesh = 0;
    int subMesh = 0;
    Matrix4x4 model{1.0f};
    DrawMaterial material;
    CullMode cull = CullMode::Back;
    bool receiveShadows = true;
};

// Geometry made for one draw (particles, debug lines): world-space vertices.
struct ImmediateVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color{1, 1, 1, 1};
};

enum class Primitive { Triangles, Lines };

struct ImmediateDraw {
    Primitive primitive = Primitive::Triangles;
    std::span<const ImmediateVertex> vertices;
    std::span<const std::uint32_t> indices;
    DrawMaterial material;
    bool depthTest = true;
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct DirectionalLightState {
    bool enabled = false;
    Vector3 direction{0, 0, 1}; // the way the light travels (the light's +Z)
    Color color{1, 1, 1, 1};    // colour times intensity
};

struct CameraPass {
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 position{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0, 0, 0, 1};
    Color skyTopColor{1, 1, 1, 1}; // the Skybox clear: a vertical gradient
    Color skyBottomColor{1, 1, 1, 1};
    Color ambient{0.4f, 0.4f, 0.4f, 1};
    DirectionalLightState light;
    // Set when DrawShadowMap ran this frame: world to shadow-map clip space.
    bool shadows = false;
    Matrix4x4 shadowMatrix{1.0f};
    float shadowStrength = 1.0f;
    float shadowTexelWorld = 0.01f; // the size of one shadow texel in world units (for biasing)
    float shadowDepthRange = 1.0f;  // world units from the shadow map's near to its far plane
};

struct ShadowCaster {
    MeshHandle mesh = 0;
    int subMesh = 0;
    Matrix4x4 model{1.0f};
    CullMode cull = CullMode::Back;
};

class RenderBackend {
public:
    virtual ~RenderBackend();

    // -- Resources ---------------------------------------------------------------------------
    virtual MeshHandle CreateMesh() = 0;
    // Copies one stream of `source` to the GPU copy (INDICES: every sub-mesh, in order).
    virtual void UploadMeshStream(MeshHandle mesh, Mesh::Stream stream, const Mesh& source) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    virtual TextureHandle CreateTexture() = 0;
    virtual void UploadTexture(TextureHandle texture, const Texture2D& source) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // -- Frame -------------------------------------------------------------------------------
    // Size of the target in pixels (the screen, or the offscreen picture).
    virtual void BeginFrame(int width, int height) = 0;
    // A backend may keep the map it drew last when the casters and the light's box are the same.
    virtual void DrawShadowMap(const Matrix4x4& lightViewProjection, std::span<const ShadowCaster> casters) = 0;
    virtual int shadowMapSize() const { return SHADOW_MAP_SIZE; }
    virtual void BeginCamera(const CameraPass& pass) = 0;
    virtual void DrawMesh(const MeshDraw& draw) = 0;
    virtual void DrawImmediate(const ImmediateDraw& draw) = 0;
    // One canvas list; `textures` holds the handle for each of list.calls.
    virtual void DrawInterface(const UiDrawList& list, std::span<const TextureHandle> textures) = 0;
    virtual void EndFrame() = 0;
    // Waits until the GPU has finished every command given so far (for measuring passes).
    virtual void Finish() {}

    // The pixels of the last finished frame (row 0 at the bottom) into `out`, resized to the
    // target. False when the backend has no pixels (the null backend).
    virtual bool ReadPixels(Texture2D& out) = 0;

protected:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = default;
    RenderBackend& operator=(const RenderBackend&) = default;
};

// Draws nothing. The render system skips the frames of this backend altogether (no drawing,
// no GPU copies); it is there so that the system always has a backend.
class NullBackend : public RenderBackend {
public:
    MeshHandle CreateMesh() override { return ++lastHandle_; }
    void UploadMeshStream(MeshHandle, Mesh::Stream, const Mesh&) override {}
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture() override { return ++lastHandle_; }
    void UploadTexture(TextureHandle, const Texture2D&) override {}
    void DestroyTexture(TextureHandle) override {}
    void BeginFrame(int, int) override {}
    void DrawShadowMap(const Matrix4x4&, std::span<const ShadowCaster>) override {}
    void BeginCamera(const CameraPass&) override {}
    void DrawMesh(const MeshDraw&) override {}
    void DrawImmediate(const ImmediateDraw&) override {}
    void DrawInterface(const UiDrawList&, std::span<const TextureHandle>) override {}
    void EndFrame() override {}
    bool ReadPixels(Texture2D&) override { return false; }

private:
    std::uint32_t lastHandle_ = 0;
};

} // namespace engine
