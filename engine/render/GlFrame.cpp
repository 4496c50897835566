/*
 * Draws a frame through calls in a set order: BeginFrame sizes and binds the target, DrawShadowMap
 * redraws the depth map if needed, BeginCamera clears and loads the camera's uniforms, the mesh,
 * immediate and interface calls draw, and EndFrame resolves and presents. State carries the
 * view-projection, the shadow flags and the cleared flag from one call to the next. The shadow map
 * must come before the camera that uses it, because BeginCamera picks up its matrix and flag.
 * Draws do not restore the depth, blend and cull state they change, so a new draw must set what it
 * depends on.
 */
#include "engine/render/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/GlBackendState.h"
#include "engine/render/GlDriverAllocations.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

using gl::GlProgram;
using gl::Program;

namespace {

// Constant values for streams a mesh does not have (not part of the vertex array's state).
void DefaultAttributes() {
    // A mesh without normals is shaded as if facing +Y, one without colours is opaque white, and
    // one without UVs samples a single point of its texture.
    glVertexAttrib4f(gl::ATTR_NORMAL, 0, 1, 0, 0);
    glVertexAttrib4f(gl::ATTR_COLOR, 1, 1, 1, 1);
    glVertexAttrib4f(gl::ATTR_UV, 0, 0, 0, 0);
}

// A kind without a case of its own is drawn unlit.
Program ProgramFor(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Standard: return Program::Standard;
    case ShaderKind::SkinOpaque: return Program::SkinOpaque;
    case ShaderKind::SkinTransparent: return Program::SkinTransparent;
    default: return Program::Unlit;
    }
}

void SetBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    // Modes other than Opaque all blend alike. Source alpha 0.25 over target alpha 1 gives 0.25 +
    // 1 * 0.75 = 1.
    glEnable(GL_BLEND);
    // Straight alpha for colour; the target's alpha stays 1 so captures are opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Radius of the shadows' soft edge as a share of the shadow map's width (the map spans the
// shadow casters, so the edge scales with the scene).
constexpr float SHADOW_SOFTNESS = 0.006f;

} // namespace

void GlBackend::BeginFrame(int width, int height) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    // Storage is remade only when the size changes; the state starts at 0 x 0, so the first real
    // frame makes it. The resolved framebuffer is single-sampled because ReadPixels cannot read a
    // multisampled one. When drawing straight to the window neither is made.
    if (s.width != width || s.height != height) {
        if (!s.drawsToWindow) s.resolved.Make(width, height, 1);
        if (s.quality.samples > 1) s.multisampled.Make(width, height, s.quality.samples);
    }
    s.width = width;
    s.height = height;
    s.shadowsThisFrame = false;
    s.cleared = false;
    glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlBackend::State::Clear(GLbitfield buffers, const Color& color) {
    // glClear obeys the depth mask, and transparent and interface draws leave it off; without this
    // line the depth clear would do nothing.
    glDepthMask(GL_TRUE);
    // The colour's own alpha is ignored, to keep the target opaque.
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(buffers);
    if (buffers & GL_COLOR_BUFFER_BIT) cleared = true;
}

bool GlBackend::State::ShadowMapStale(const Matrix4x4& lightViewProjection, std::span<const ShadowCaster> casters) {
    gl::ShadowMap& map = shadowMap;
    // The new caster list is built in a spare vector and compared with the list of the map as
    // drawn. Casters whose mesh is gone are left out, as DrawShadowMap skips them too.
    map.scratch.clear();
    for (const ShadowCaster& c : casters) {
        const auto it = meshes.find(c.mesh);
        if (it == meshes.end()) continue;
        map.scratch.push_back({c.mesh, c.subMesh, it->second.uploads[Mesh::POSITIONS], it->second.uploads[Mesh::INDICES],
                               c.model, c.cull});
    }
    // Counts calls since the last redraw. With an interval of 3, changing casters are kept at
    // counts 1 and 2 and redrawn at 3; with an interval of 1 each change redraws. The count also
    // grows while nothing changes, so the first movement after a long rest is redrawn at once.
    ++map.framesSinceDraw;
    if (map.drawn && map.viewProjection == lightViewProjection && map.scratch == map.casters) return false;
    // Moving casters may be redrawn at a lower rate: the kept map is looked up with the box it
    // was drawn in, so it stays right for where the casters were.
    if (map.drawn && map.framesSinceDraw < quality.shadowInterval) return false;
    // From here the map is recorded as drawn with these casters, so a caller that gets true has to
    // draw it. Swapping the lists keeps the storage of both for reuse.
    map.viewProjection = lightViewProjection;
    std::swap(map.casters, map.scratch);
    map.drawn = true;
    map.framesSinceDraw = 0;
    ++map.draws;
    return true;
}

void GlBackend::DrawShadowMap(const Matrix4x4& lightViewProjection, std::span<const ShadowCaster> casters) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    // Set before the staleness check because a kept map serves this frame's cameras just as a new
    // one does.
    s.shadowsThisFrame = true;
    if (!s.ShadowMapStale(lightViewProjection, casters)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowMap.fbo);
    glViewport(0, 0, s.quality.shadowMapSize, s.quality.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by 1.5 times the polygon's slope plus 3 depth
    // units, so that a lit surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    GlProgram& program = s.Get(Program::ShadowDepth);
    program.Use();
    program.Set("uViewProjection", lightViewProjection);
    for (const ShadowCaster& c : casters) {
        const auto it = s.meshes.find(c.mesh);
        if (it == s.meshes.end() || c.subMesh >= int(it->second.subMeshes.size())) continue;
        const auto [first, count] = it->second.subMeshes[std::size_t(c.subMesh)];
        if (c.cull == CullMode::Off)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        program.Set("uModel", c.model);
        glBindVertexArray(it->second.vao);
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Goes back to the frame's target and size; otherwise the camera's draws would land in the
    // shadow map's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
    glViewport(0, 0, s.width, s.height);
}

void GlBackend::State::DrawSky(const CameraPass& pass) {
    // With the depth test off GL writes no depth either, so the cleared depth stays at its far
    // value for the scene drawn after the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    GlProgram& sky = Get(Program::Sky);
    sky.Use();
    sky.Set("uSkyTop", Vector3(pass.skyTopColor.r, pass.skyTopColor.g, pass.skyTopColor.b));
    sky.Set("uSkyBottom", Vector3(pass.skyBottomColor.r, pass.skyBottomColor.g, pass.skyBottomColor.b));
    glBindVertexArray(emptyVao);
    // No attribute arrays are enabled, so the sky program has only the vertex number to tell the
    // three corners apart.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlBackend::BeginCamera(const CameraPass& pass) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    s.viewProjection = pass.projection * pass.view;
    switch (pass.clearFlags) {
    case CameraClearFlags::SolidColor: s.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, pass.backgroundColor); break;
    case CameraClearFlags::Skybox:
        // The sky covers every pixel: only depth needs clearing.
        s.Clear(GL_DEPTH_BUFFER_BIT, Color::Black());
        s.DrawSky(pass);
        // The clear above touched depth only and left the flag unset. Without this line the next
        // EnsureCleared would wipe the sky.
        s.cleared = true;
        break;
    case CameraClearFlags::Depth:
        // This camera draws over the earlier image, so one must exist: if nothing has cleared the
        // frame yet it becomes black. After that only depth is reset.
        s.EnsureCleared();
        s.Clear(GL_DEPTH_BUFFER_BIT, Color::Black());
        break;
    case CameraClearFlags::Nothing: s.EnsureCleared(); break;
    }
    // Needs both the camera's wish and a DrawShadowMap call in this frame; otherwise LitProgram
    // picks the builds without the lookup and an old map is not used.
    s.cameraShadows = pass.shadows && s.shadowsThisFrame;
    // A disabled light becomes black, which leaves the same programs in use with the ambient
    // colour still set.
    const Vector3 light = pass.light.enabled ? Vector3(pass.light.color.r, pass.light.color.g, pass.light.color.b)
                                             : Vector3(0.0f);
    // Uniforms belong to a program object, so every lit program gets its own copy. They last until
    // the next BeginCamera, and the draws in between do not set them again.
    for (int p = 0; p < int(Program::COUNT); ++p) {
        if (!gl::IsLit(Program(p))) continue;
        GlProgram& program = s.Get(Program(p));
        program.Use();
        program.Set("uCameraPosition", pass.position);
        // The direction must not be zero, even for a disabled light, since normalising divides by
        // its length.
        program.Set("uLightDirection", glm::normalize(pass.light.direction));
        program.Set("uLightColor", light);
        program.Set("uAmbient", Vector3(pass.ambient.r, pass.ambient.g, pass.ambient.b));
        // The matrix the map was drawn with, which can be older than this frame's when the map was
        // kept; the lookup has to match the stored depths.
        program.Set("uShadowMatrix", s.shadowMap.viewProjection);
        program.Set("uShadowStrength", pass.shadowStrength);
        // Derived from the size of one shadow texel in the world: at 0.02 with a 1024 map the
        // offset is 0.03, and the map's width below is 20.48.
        program.Set("uShadowNormalOffset", pass.shadowTexelWorld * 1.5f);
        program.Set("uShadowSoftness", SHADOW_SOFTNESS);
        program.Set("uShadowMapWorld", pass.shadowTexelWorld * float(s.quality.shadowMapSize));
        program.Set("uShadowDepthRange", std::max(pass.shadowDepthRange, 1e-4f));
    }
    // Bound once per camera; BindMaterial binds to the flesh and main units.
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, s.shadowMap.texture);
    glActiveTexture(GL_TEXTURE0);
}

// The caller must have made the program current. Texture() turns a zero or unknown handle into the
// white texture, so both units get a valid texture without a branch.
void GlBackend::State::BindMaterial(GlProgram& program, const DrawMaterial& m) {
    program.Set("uColor", m.color);
    program.Set("uEmission", Vector3(m.emission.r, m.emission.g, m.emission.b));
    program.Set("uGlossiness", m.glossiness);
    program.Set("uFleshColor", m.fleshColor);
    program.Set("uFleshGlossiness", m.fleshGlossiness);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_FLESH);
    glBindTexture(GL_TEXTURE_2D, Texture(m.fleshTexture));
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_MAIN);
    glBindTexture(GL_TEXTURE_2D, Texture(m.mainTexture));
    SetBlend(m.blend);
    // Transparent surfaces test depth but leave it for what lies behind them.
    glDepthMask(m.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
}

void GlBackend::DrawMesh(const MeshDraw& draw) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    const auto it = s.meshes.find(draw.mesh);
    // A destroyed mesh, or one whose indices were never uploaded and so has no sub-meshes, is
    // skipped silently.
    if (it == s.meshes.end() || draw.subMesh >= int(it->second.subMeshes.size())) return;
    const auto [first, count] = it->second.subMeshes[std::size_t(draw.subMesh)];
    if (count == 0) return;
    const Program p = s.LitProgram(ProgramFor(draw.material.kind), draw.receiveShadows);
    GlProgram& program = s.Get(p);
    program.Use();
    program.Set("uViewProjection", s.viewProjection);
    program.Set("uModel", draw.model);
    // Keeps normals perpendicular to surfaces under uneven scale: a model scaled by (2, 1, 1)
    // scales its normals by (0.5, 1, 1).
    program.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(draw.model)));
    s.BindMaterial(program, draw.material);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so the same triangles can be drawn again over themselves, such as a
    // transparent layer; GL_LESS would reject them.
    glDepthFunc(GL_LEQUAL);
    if (draw.cull == CullMode::Off)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    DefaultAttributes();
    glBindVertexArray(it->second.vao);
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

void GlBackend::DrawImmediate(const ImmediateDraw& draw) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    if (draw.vertices.empty() || draw.indices.empty()) return;
    // There is no per-draw choice here: lit immediate geometry receives shadows whenever the
    // camera has them.
    const Program p = s.LitProgram(ProgramFor(draw.material.kind), true);
    GlProgram& program = s.Get(p);
    program.Use();
    program.Set("uViewProjection", s.viewProjection);
    // The vertices are already in world space, so the model and normal matrices are identities.
    program.Set("uModel", Matrix4x4(1.0f));
    program.Set("uNormalMatrix", glm::mat3(1.0f));
    s.BindMaterial(program, draw.material);
    if (draw.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    DefaultAttributes();
    // Must precede the index upload, which goes to whatever index buffer the bound vertex array
    // holds.
    glBindVertexArray(s.immediate.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.immediate.vbo);
    // Giving the buffer new storage for each draw lets the driver keep the old contents for draws
    // still pending, and fits any vertex count.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.vertices.size_bytes()), draw.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(draw.indices.size_bytes()), draw.indices.data(), GL_STREAM_DRAW);
    glDrawElements(draw.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, GLsizei(draw.indices.size()),
                   GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GlBackend::DrawInterface(const UiDrawList& list, std::span<const TextureHandle> textures) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    if (list.vertices.empty() || list.indices.empty()) return;
    // The interface may be the first thing drawn in a frame. Clearing later, in EndFrame, would
    // erase it.
    s.EnsureCleared();
    GlProgram& program = s.Get(Program::Interface);
    program.Use();
    program.Set("uScreenSize", Vector2(float(s.width), float(s.height)));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Alpha);
    glBindVertexArray(s.interface.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.interface.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0 + gl::UNIT_MAIN);
    for (std::size_t i = 0; i < list.calls.size(); ++i) {
        const UiDrawCall& call = list.calls[i];
        // Calls reaching past the index list are dropped: with 90 indices, a call from 84 with 12
        // would end at 96.
        if (call.indexCount == 0 || call.firstIndex + call.indexCount > list.indices.size()) continue;
        // Textures run parallel to the calls; a call beyond the end of the span gets handle 0 and
        // so the white texture.
        glBindTexture(GL_TEXTURE_2D, s.Texture(i < textures.size() ? textures[i] : 0));
        program.Set("uAlphaOnly", call.alphaOnly ? 1 : 0);
        glDrawElements(GL_TRIANGLES, GLsizei(call.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t(call.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
}

void GlBackend::EndFrame() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    // Gives a frame in which nothing was drawn a black image instead of leftover contents. It must
    // come before the bindings below, as it clears the target bound now.
    s.EnsureCleared();
    // The blit averages the samples into the resolved framebuffer. Only colour is copied, since
    // depth is not used after this.
    if (s.quality.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.multisampled.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolved.fbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (s.options.presentToWindow && !s.drawsToWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolved.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reading the error also resets it, so this happens each frame, but only the first one is
    // logged; a repeated fault would otherwise fill the log.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && !s.errorLogged) {
        Log::Error("GL error 0x{0:x} while drawing a frame", e);
        s.errorLogged = true;
    }
}

bool GlBackend::ReadPixels(Texture2D& out) {
    [[maybe_unused]] const gl::DriverAllocations driver;
    State& s = *s_;
    // The resolved framebuffer exists only after the first BeginFrame, so a read before it fails.
    // For a window drawn to directly, the size check below covers that case.
    if (!s.drawsToWindow && !s.resolved.fbo) return false;
    if (s.width <= 0 || s.height <= 0) return false;
    if (out.width() != s.width || out.height() != s.height) out.Reinitialize(s.width, s.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.FrameTarget());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL delivers the bottom row first, and the rows are stored in that order.
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, out.EditPixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.Apply();
    return true;
}

} // namespace engine
