// A backend that draws nothing and records what the render system asks of it: uploads per
// stream, resources made and released, and the frame's calls in order.
#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"

#include <array>
#include <string>
#include <vector>

namespace rendertest {

using namespace engine;

// Stands in for the graphics device: each override notes its call and keeps what the tests
// compare. The per-frame records are emptied by ClearFrame(), while the created and destroyed
// counts and the handle counter run on for the spy's lifetime. The string list gives the order of
// calls across kinds, and the typed vectors hold the details in the order they arrived.
class SpyBackend final : public RenderBackend {
public:
    std::array<int, Mesh::STREAM_COUNT> streamUploads{};
    int meshesCreated = 0, meshesDestroyed = 0;
    int textureUploads = 0, texturesDestroyed = 0;
    std::vector<std::string> calls; // "frame", "camera", "mesh", "immediate", "interface", "shadow", "end", "finish"
    std::vector<CameraPass> cameras;
    std::vector<MeshDraw> meshDraws;
    std::vector<std::vector<ImmediateVertex>> immediateVertices;
    std::vector<ImmediateDraw> immediateDraws; // spans not valid after the call
    std::vector<ShadowCaster> shadowCasters;

    void ClearFrame() {
        // Value initialisation sets every stream's count back to zero.
        streamUploads = {};
        calls.clear();
        cameras.clear();
        meshDraws.clear();
        immediateVertices.clear();
        immediateDraws.clear();
        shadowCasters.clear();
        textureUploads = 0;
    }
    // Sums mesh streams only; texture uploads are counted apart.
    int uploads() const {
        int n = 0;
        for (int u : streamUploads) n += u;
        return n;
    }

    MeshHandle CreateMesh() override {
        ++meshesCreated;
        // Meshes and textures draw from one counter that starts at 1, so no handle is 0 and no two
        // resources get the same number.
        return next_++;
    }
    void UploadMeshStream(MeshHandle, Mesh::Stream stream, const Mesh&) override { ++streamUploads[stream]; }
    void DestroyMesh(MeshHandle) override { ++meshesDestroyed; }
    TextureHandle CreateTexture() override { return next_++; }
    void UploadTexture(TextureHandle, const Texture2D&) override { ++textureUploads; }
    void DestroyTexture(TextureHandle) override { ++texturesDestroyed; }
    void BeginFrame(int, int) override { calls.push_back("frame"); }
    void DrawShadowMap(const Matrix4x4&, std::span<const ShadowCaster> casters) override {
        calls.push_back("shadow");
        // The span only borrows the casters, so they are copied for the checks made after the
        // frame.
        shadowCasters.assign(casters.begin(), casters.end());
    }
    void BeginCamera(const CameraPass& pass) override {
        calls.push_back("camera");
        cameras.push_back(pass);
    }
    void DrawMesh(const MeshDraw& draw) override {
        calls.push_back("mesh");
        meshDraws.push_back(draw);
    }
    void DrawImmediate(const ImmediateDraw& draw) override {
        // Debug lines and billboards arrive through the same method; the primitive tells them
        // apart in the list.
        calls.push_back(draw.primitive == Primitive::Lines ? "lines" : "immediate");
        // The vertices are copied out, one inner vector per draw, because the span in the stored
        // draw must not be read later.
        immediateVertices.emplace_back(draw.vertices.begin(), draw.vertices.end());
        immediateDraws.push_back(draw);
    }
    void DrawInterface(const UiDrawList&, std::span<const TextureHandle>) override { calls.push_back("interface"); }
    void EndFrame() override { calls.push_back("end"); }
    void Finish() override { calls.push_back("finish"); }
    // There is no picture to read, so it reports failure and leaves the texture untouched.
    bool ReadPixels(Texture2D&) override { return false; }

private:
    std::uint32_t next_ = 1;
};

} // namespace rendertest
