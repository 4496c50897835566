// The renderer's record of what each backend holds: one GPU mesh per CPU mesh and one GPU
// texture per texture, with the versions last uploaded. Using a mesh uploads only the streams
// whose Mesh::version changed since its last use; a mesh replaced wholesale (a new Mesh
// object) gets a GPU mesh of its own, and the old one is released once the old Mesh is gone.
// Textures are known by Texture2D::id and re-uploaded when their version changes. A mesh
// whose streams disagree (Mesh::Validate) is not drawn, with one warning until it is fixed.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/render/RenderBackend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class GpuResources {
public:
    // Frames a resource may go unused before its GPU copy is released.
    static constexpr std::int64_t UNUSED_FRAMES = 300;

    explicit GpuResources(RenderBackend& backend) : backend_(&backend) {}
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The backend's copy of the mesh, current; 0 when the mesh is not drawable.
    MeshHandle Use(const std::shared_ptr<Mesh>& mesh);
    TextureHandle Use(const Texture2D* texture); // null: plain white (0)
    // Ends a rendered frame: releases what expired or went unused.
    void EndFrame();
    // Releases every GPU copy (before the backend goes away).
    void Clear();

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        MeshHandle handle = 0;
        std::array<std::uint32_t, Mesh::STREAM_COUNT> versions{};
        std::int64_t lastUsed = 0;
        bool valid = true;
        bool warned = false;
    };
    struct TextureEntry {
        TextureHandle handle = 0;
        std::uint32_t version = 0;
        int filter = -1;
        int wrap = -1;
        std::int64_t lastUsed = 0;
    };

    RenderBackend* backend_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<std::uint64_t, TextureEntry> textures_;
    std::int64_t frame_ = 0;
};

} // namespace engine
