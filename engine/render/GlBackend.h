// The OpenGL ES 3.0 backend. Needs a current GL ES 3 context (engine/platform makes one) for
// its whole life, from construction to destruction.
//
// Every frame is drawn into the backend's own framebuffer of the frame's size (multisampled
// and resolved into a plain one when the quality asks for samples, RenderQuality.h), which
// ReadPixels reads; with a window, EndFrame also copies it to the window's framebuffer (the
// platform then swaps). A window's frame without multisampling is drawn straight into the
// window's framebuffer when that has depth, and read from there. Front faces wind clockwise.
#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"

#include <memory>
#include <string>

namespace engine {

struct GlBackendOptions {
    bool presentToWindow = false; // copy each frame to the default framebuffer
    RenderQualityLevel quality = RenderQualityLevel::Automatic;
};

class GlBackend final : public RenderBackend {
public:
    // Null with `error` when the context lacks what the backend needs or a program fails.
    static std::unique_ptr<GlBackend> Create(const GlBackendOptions& options, std::string& error);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // "llvmpipe (LLVM 15.0.6, 256 bits) / OpenGL ES 3.2 Mesa 22.3.6"
    std::string description() const;
    // What the frames get: samples, shadow map and filter (RenderQuality.h).
    const RenderQuality& quality() const;
    int shadowMapSize() const override;
    // Shadow-map redraws so far (a map whose casters did not change is kept).
    long shadowMapDraws() const;
    void Finish() override;

    MeshHandle CreateMesh() override;
    void UploadMeshStream(MeshHandle mesh, Mesh::Stream stream, const Mesh& source) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture() override;
    void UploadTexture(TextureHandle texture, const Texture2D& source) override;
    void DestroyTexture(TextureHandle texture) override;

    void BeginFrame(int width, int height) override;
    void DrawShadowMap(const Matrix4x4& lightViewProjection, std::span<const ShadowCaster> casters) override;
    void BeginCamera(const CameraPass& pass) override;
    void DrawMesh(const MeshDraw& draw) override;
    void DrawImmediate(const ImmediateDraw& draw) override;
    void DrawInterface(const UiDrawList& list, std::span<const TextureHandle> textures) override;
    void EndFrame() override;
    bool ReadPixels(Texture2D& out) override;

private:
    struct State;
    explicit GlBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace engine
