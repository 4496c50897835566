/*
 * Builds the GPU objects that drawing relies on and keeps meshes and textures in tables keyed by
 * handle. Create fills a State step by step (quality, programs, window check, white texture,
 * shadow map, stream layouts) and hands it to a backend only when the last error check passes.
 * After that a caller makes a handle, uploads to it as often as the data changes, and destroys it;
 * an upload or destroy with an unknown handle does nothing. Mesh code unbinds the vertex array
 * when done, so that a later index buffer binding cannot alter a mesh's layout.
 */
#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/GlBackendState.h"
#include "engine/render/GlDriverAllocations.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"

#include <fmt/format.h>

namespace engine {

using gl::GlMesh;
using gl::GlProgram;
using gl::Program;

void gl::Attribute(GLuint location, int components, GLsizei stride, std::size_t offset) {
    // With an array buffer bound, GL reads the last argument as a byte offset into it, hence the
    // cast from integer to pointer. The call records the bound buffer in the bound vertex array,
    // so both must be bound beforehand. A stride of 0 means tightly packed.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    glEnableVertexAttribArray(location);
}

// ============================================================================================
// Setup
// ============================================================================================

void GlBackend::State::MakeShadowMap() {
    glGenTextures(1, &shadowMap.texture);
    glBindTexture(GL_TEXTURE_2D, shadowMap.texture);
    const int size = quality.shadowMapSize;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In compare mode a lookup returns the result of "reference <= stored depth" instead of the
    // depth itself, and linear filtering can then blend the results of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowMap.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.texture, 0);
    // The framebuffer has no colour attachment, so colour writes and reads are turned off. The
    // setting is kept in the framebuffer object and needs making only once.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void GlBackend::State::MakeStreamLayouts() {
    // The vertex array remembers the attribute pointers and the index buffer, so drawing only
    // binds it and refills the buffers. It does not remember the array buffer binding itself,
    // which is why the draws bind the vertex buffer again before filling it.
    immediate.Make();
    glBindVertexArray(immediate.vao);
    glBindBuffer(GL_ARRAY_BUFFER, immediate.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immediate.ibo);
    constexpr auto stride = GLsizei(sizeof(ImmediateVertex));
    gl::Attribute(gl::ATTR_POSITION, 3, stride, offsetof(ImmediateVertex, position));
    gl::Attribute(gl::ATTR_UV, 2, stride, offsetof(ImmediateVertex, uv));
    gl::Attribute(gl::ATTR_COLOR, 4, stride, offsetof(ImmediateVertex, color));
    // With the array disabled the shader reads the constant normal set by DefaultAttributes.
    glDisableVertexAttribArray(gl::ATTR_NORMAL);

    interface.Make();
    glBindVertexArray(interface.vao);
    glBindBuffer(GL_ARRAY_BUFFER, interface.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, interface.ibo);
    constexpr auto uiStride = GLsizei(sizeof(UiVertex));
    // Interface positions have two components; GL supplies z = 0 and w = 1.
    gl::Attribute(gl::ATTR_POSITION, 2, uiStride, offsetof(UiVertex, position));
    gl::Attribute(gl::ATTR_UV, 2, uiStride, offsetof(UiVertex, uv));
    gl::Attribute(gl::ATTR_COLOR, 4, uiStride, offsetof(UiVertex, color));
    glDisableVertexAttribArray(gl::ATTR_NORMAL);

    // A vertex array without attributes, for the sky's draw, which has no vertex data.
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);
}

void GlBackend::State::Release() {
    for (auto& [handle, mesh] : meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(GLsizei(mesh.vbo.size()), mesh.vbo.data());
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [handle, texture] : textures) glDeleteTextures(1, &texture);
    meshes.clear();
    textures.clear();
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &shadowMap.texture);
    glDeleteFramebuffers(1, &shadowMap.fbo);
    glDeleteVertexArrays(1, &emptyVao);
    immediate.Release();
    interface.Release();
    multisampled.Release();
    resolved.Release();
}

// ============================================================================================
// Creation
// ============================================================================================

GlBackend::GlBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}

GlBackend::~GlBackend() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    s_->Release();
}

std::unique_ptr<GlBackend> GlBackend::Create(const GlBackendOptions& options, std::string& error) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    auto state = std::make_unique<State>();
    state->options = options;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The name can be null, which is passed on as an empty string.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    state->quality = ChooseRenderQuality(
        options.quality, options.presentToWindow,
        renderer ? std::string_view(reinterpret_cast<const char*>(renderer)) : std::string_view(), maxSamples);
    // Programs are built with the chosen number of shadow taps, so the quality must be settled
    // first. The first failed build ends creation.
    for (int p = 0; p < int(Program::COUNT); ++p)
        if (!state->Get(Program(p)).Build(Program(p), state->quality.shadowTaps, error)) return nullptr;
    // Drawing straight into the window needs a single-sampled frame and at least 16 depth bits
    // there: 24 bits qualify, 8 do not. Otherwise the frame goes to the backend's own framebuffer
    // and EndFrame copies it.
    if (options.presentToWindow && state->quality.samples == 1) {
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        state->drawsToWindow = depthBits >= 16;
    }

    // State::Texture returns this texture for a handle it does not know, so materials without a
    // texture sample opaque white.
    glGenTextures(1, &state->white);
    glBindTexture(GL_TEXTURE_2D, state->white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with only this one level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    state->MakeShadowMap();
    state->MakeStreamLayouts();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's default is counter-clockwise. The winding is set once here, while culling is switched
    // on or off by each draw.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // GL holds an error until it is read, so this one check covers the setup calls above.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = fmt::format("GL error 0x{:x} while setting up the renderer", e);
        return nullptr;
    }
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(state)));
}

std::string GlBackend::description() const {
    const auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + " / " + text(GL_VERSION);
}

const RenderQuality& GlBackend::quality() const { return s_->quality; }
int GlBackend::shadowMapSize() const { return s_->quality.shadowMapSize; }
long GlBackend::shadowMapDraws() const { return s_->shadowMap.draws; }

void GlBackend::Finish() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    glFinish();
}

// ============================================================================================
// Resources
// ============================================================================================

MeshHandle GlBackend::CreateMesh() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    // Meshes and textures share the counter. It starts at 1, which leaves 0 free to mean "none",
    // and a destroyed handle is not given out again before the counter wraps.
    const MeshHandle h = s_->nextHandle++;
    GlMesh& m = s_->meshes[h];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(GLsizei(m.vbo.size()), m.vbo.data());
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    // Bound while the vertex array is bound, so the array remembers it. UploadIndices depends on
    // this: it fills the index buffer without binding it by name.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBindVertexArray(0);
    return h;
}

void GlBackend::State::UploadVertices(GlMesh& m, Mesh::Stream stream, const Mesh& source) {
    const void* data = nullptr;
    std::size_t bytes = 0;
    int components = 3;
    switch (stream) {
    case Mesh::POSITIONS: data = source.vertices().data(); bytes = source.vertices().size() * sizeof(Vector3); break;
    case Mesh::NORMALS: data = source.normals().data(); bytes = source.normals().size() * sizeof(Vector3); break;
    case Mesh::COLORS:
        data = source.colors().data();
        bytes = source.colors().size() * sizeof(Color);
        components = 4;
        break;
    case Mesh::UVS:
        data = source.uv().data();
        bytes = source.uv().size() * sizeof(Vector2);
        components = 2;
        break;
    default: return;
    }
    // Indexed by the stream's value, like the mesh's buffers and flags, so the order must match
    // the first four streams.
    static constexpr GLuint LOCATIONS[] = {gl::ATTR_POSITION, gl::ATTR_NORMAL, gl::ATTR_COLOR, gl::ATTR_UV};
    const auto slot = std::size_t(stream);
    // A stream written again is one that changes: tell the driver so.
    const GLenum usage = m.uploads[slot]++ > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo[slot]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, usage);
    // An emptied stream must be disabled, or draws would read from a buffer without data; they
    // then get the constant from DefaultAttributes. A later upload with data enables it again.
    m.has[slot] = bytes > 0;
    if (m.has[slot])
        gl::Attribute(LOCATIONS[slot], components, 0, 0);
    else
        glDisableVertexAttribArray(LOCATIONS[slot]);
    glBindVertexArray(0);
}

// Joins the sub-meshes' indices into one buffer and notes where each begins. Sub-meshes of 6 and 3
// indices become (0, 6) and (6, 3), and the second is drawn from byte 6 * 4 = 24. An empty
// sub-mesh keeps its entry with count 0, so the numbering matches the source mesh.
void GlBackend::State::UploadIndices(GlMesh& m, const Mesh& source) {
    std::vector<std::uint32_t> all;
    m.subMeshes.clear();
    for (int s = 0; s < source.subMeshCount(); ++s) {
        const auto& tris = source.GetTriangles(s);
        m.subMeshes.emplace_back(std::uint32_t(all.size()), std::uint32_t(tris.size()));
        all.insert(all.end(), tris.begin(), tris.end());
    }
    // This count and the one for positions are also compared by ShadowMapStale, which is how new
    // geometry under an old handle causes the shadow map to be redrawn.
    const GLenum usage = m.uploads[Mesh::INDICES]++ > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(m.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(std::uint32_t)), all.data(), usage);
    glBindVertexArray(0);
}

void GlBackend::UploadMeshStream(MeshHandle mesh, Mesh::Stream stream, const Mesh& source) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    const auto it = s_->meshes.find(mesh);
    if (it == s_->meshes.end()) return;
    if (stream == Mesh::INDICES)
        s_->UploadIndices(it->second, source);
    else
        s_->UploadVertices(it->second, stream, source);
}

void GlBackend::DestroyMesh(MeshHandle mesh) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    const auto it = s_->meshes.find(mesh);
    if (it == s_->meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(GLsizei(it->second.vbo.size()), it->second.vbo.data());
    glDeleteBuffers(1, &it->second.ibo);
    s_->meshes.erase(it);
}

TextureHandle GlBackend::CreateTexture() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    const TextureHandle h = s_->nextHandle++;
    // GL writes the name straight into the new map entry. Until UploadTexture gives it an image,
    // lookups return this empty texture and not the white one.
    glGenTextures(1, &s_->textures[h]);
    return h;
}

void GlBackend::UploadTexture(TextureHandle texture, const Texture2D& source) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    const auto it = s_->textures.find(texture);
    if (it == s_->textures.end()) return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    // RGBA rows of bytes are a multiple of 4 long (width 3 gives 12), so this alignment adds no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width(), source.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.pixels().data());
    const bool smooth = source.filterMode == FilterMode::Bilinear;
    // The smooth minifying filter reads the whole mipmap chain, so it is rebuilt from the new
    // image at every upload. The nearest filter reads level 0 alone.
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = source.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlBackend::DestroyTexture(TextureHandle texture) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    const auto it = s_->textures.find(texture);
    if (it == s_->textures.end()) return;
    glDeleteTextures(1, &it->second);
    s_->textures.erase(it);
}

} // namespace engine
