/*
 * Keeps GPU copies of meshes and textures in step with their CPU originals, creating them on first
 * use and uploading only what changed. Both Use methods stamp the entry with the current frame;
 * EndFrame compares these stamps to drop idle entries and then moves the frame on, so it belongs
 * after all the frame's Use calls. The backend must outlive this object, whose destructor still
 * releases handles through it.
 */
#include "engine/render/GpuResources.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

GpuResources::~GpuResources() { Clear(); }

MeshHandle GpuResources::Use(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return 0;
    // A new entry's weak pointer also counts as expired, hence the test of the handle first.
    MeshEntry& e = meshes_[mesh.get()];
    // An expired record at this address belonged to a Mesh that is gone: a new mesh.
    if (e.handle && e.mesh.expired()) {
        backend_->DestroyMesh(e.handle);
        e = {};
    }
    const bool fresh = !e.handle;
    if (fresh) {
        e.handle = backend_->CreateMesh();
        e.mesh = mesh;
    }
    bool changed = false;
    for (int s = 0; s < Mesh::STREAM_COUNT; ++s) {
        const std::uint32_t v = mesh->version(Mesh::Stream(s));
        // A fresh mesh uploads every stream, even one whose version equals the entry's initial 0.
        if (!fresh && e.versions[std::size_t(s)] == v) continue;
        backend_->UploadMeshStream(e.handle, Mesh::Stream(s), *mesh);
        e.versions[std::size_t(s)] = v;
        changed = true;
    }
    if (changed) {
        // Checked only when something changed: a full check every frame would cost as much
        // as the upload it guards.
        const std::string fault = mesh->Validate();
        e.valid = fault.empty();
        // Re-arms the warning, so a mesh that is mended and breaks again is reported again.
        if (e.valid) e.warned = false;
        if (!e.valid && !e.warned) {
            Log::Warning("Mesh '{0}' is not drawn: {1}", mesh->name, fault);
            e.warned = true;
        }
    }
    e.lastUsed = frame_;
    return e.valid ? e.handle : 0;
}

TextureHandle GpuResources::Use(const Texture2D* texture) {
    if (!texture) return 0;
    TextureEntry& e = textures_[texture->id()];
    if (!e.handle) e.handle = backend_->CreateTexture();
    const int filter = int(texture->filterMode), wrap = int(texture->wrapMode);
    if (e.version != texture->version() || e.filter != filter || e.wrap != wrap) {
        backend_->UploadTexture(e.handle, *texture);
        e.version = texture->version();
        e.filter = filter;
        e.wrap = wrap;
    }
    e.lastUsed = frame_;
    return e.handle;
}

void GpuResources::EndFrame() {
    std::erase_if(meshes_, [this](const auto& item) {
        const MeshEntry& e = item.second;
        // A mesh last used in frame 10 survives the end of frame 310 and is released at the end of
        // 311.
        const bool release = e.mesh.expired() || frame_ - e.lastUsed > UNUSED_FRAMES;
        if (release && e.handle) backend_->DestroyMesh(e.handle);
        return release;
    });
    std::erase_if(textures_, [this](const auto& item) {
        const bool release = frame_ - item.second.lastUsed > UNUSED_FRAMES;
        if (release) backend_->DestroyTexture(item.second.handle);
        return release;
    });
    ++frame_;
}

void GpuResources::Clear() {
    for (const auto& [mesh, e] : meshes_) backend_->DestroyMesh(e.handle);
    for (const auto& [id, e] : textures_) backend_->DestroyTexture(e.handle);
    meshes_.clear();
    textures_.clear();
}

} // namespace engine
