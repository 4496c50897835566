// The GL backend's state and GPU objects, shared by its two source files (setup and
// resources in GlBackend.cpp, drawing in GlFrame.cpp). Private to the GL backend.
#pragma once

#include "engine/render/GlBackend.h"
#include "engine/render/GlProgram.h"

#include <GLES3/gl3.h>

#include <array>
#include <span>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace gl {

struct GlMesh {
    GLuint vao = 0;
    std::array<GLuint, 4> vbo{}; // positions, normals, colours, uvs
    std::array<int, Mesh::STREAM_COUNT> uploads{};
    GLuint ibo = 0;
    std::array<bool, 4> has{};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subMeshes; // first index, count
};

struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    void Make(int w, int h, int samples) {
        Release();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        const auto storage = [&](GLuint& rb, GLenum format, GLenum attachment) {
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (samples > 1)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
        };
        storage(color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
        storage(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

// Buffers for geometry made every frame (particles, lines, the interface).
struct StreamBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    void Make() {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    void Release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// The key light's depth map, and what it was drawn from: a map whose casters (meshes as
// uploaded, sub-meshes, matrices, culling) and light box did not change is kept as it is.
struct ShadowMap {
    struct Caster {
        MeshHandle mesh = 0;
        int subMesh = 0;
        int positionUploads = 0, indexUploads = 0;
        Matrix4x4 model{1.0f};
        CullMode cull = CullMode::Back;
        bool operator==(const Caster&) const = default;
    };
    GLuint fbo = 0, texture = 0;
    Matrix4x4 viewProjection{1.0f}; // of the map as drawn
    std::vector<Caster> casters;    // of the map as drawn
    std::vector<Caster> scratch;
    bool drawn = false;
    int framesSinceDraw = 0;
    long draws = 0;
};

// Points attribute `location` at floats of the bound array buffer and enables it.
void Attribute(GLuint location, int components, GLsizei stride, std::size_t offset);

} // namespace gl

struct GlBackend::State {
    GlBackendOptions options;
    RenderQuality quality;
    std::array<gl::GlProgram, std::size_t(gl::Program::COUNT)> programs;
    std::unordered_map<MeshHandle, gl::GlMesh> meshes;
    std::unordered_map<TextureHandle, GLuint> textures;
    std::uint32_t nextHandle = 1;
    GLuint white = 0;
    gl::Framebuffer multisampled, resolved;
    gl::ShadowMap shadowMap;
    gl::StreamBuffers immediate, interface;
    GLuint emptyVao = 0;
    int width = 0, height = 0;
    Matrix4x4 viewProjection{1.0f};
    bool shadowsThisFrame = false;
    bool cameraShadows = false; // the current camera's lit surfaces look up the shadow map
    bool cleared = false; // the frame's target cleared since BeginFrame
    bool errorLogged = false;

    gl::GlProgram& Get(gl::Program p) { return programs[std::size_t(p)]; }
    // The build of a lit program for a draw: without the shadow lookup when the draw receives
    // no shadow or the camera has none.
    gl::Program LitProgram(gl::Program p, bool receiveShadows) const {
        return receiveShadows && cameraShadows ? p : gl::Unshadowed(p);
    }
    GLuint Texture(TextureHandle h) const {
        const auto it = textures.find(h);
        return it == textures.end() ? white : it->second;
    }
    // Without multisampling a window's frame is drawn straight into the window's framebuffer (0),
    // when it has a depth buffer: no copy at the frame's end.
    bool drawsToWindow = false;
    GLuint DrawTarget() const {
        if (quality.samples > 1) return multisampled.fbo;
        return drawsToWindow ? 0 : resolved.fbo;
    }
    // The framebuffer that holds the finished frame (ReadPixels reads it).
    GLuint FrameTarget() const { return drawsToWindow ? 0 : resolved.fbo; }

    void MakeShadowMap();
    // Whether the map must be drawn again for these casters (and notes them as the map's).
    bool ShadowMapStale(const Matrix4x4& lightViewProjection, std::span<const ShadowCaster> casters);
    void MakeStreamLayouts();
    void BindMaterial(gl::GlProgram& program, const DrawMaterial& m);
    void UploadIndices(gl::GlMesh& mesh, const Mesh& source);
    void UploadVertices(gl::GlMesh& mesh, Mesh::Stream stream, const Mesh& source);
    void DrawSky(const CameraPass& pass);
    // Clearing a multisampled full-size target costs as much as drawing a scene on the
    // software rasteriser: the frame is cleared once, by the first camera if it clears.
    void Clear(GLbitfield buffers, const Color& color);
    void EnsureCleared() {
        if (!cleared) Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color::Black());
    }
    void Release();
};

} // namespace engine
