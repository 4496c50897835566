/*
 * Turns the registered cameras, lights and renderers into backend calls once per frame. Render
 * draws the shadow map first, because its results go into the base pass that RenderCamera copies
 * for each camera; each camera then collects, sorts and draws its items, and the interface comes
 * last. GpuResources maps meshes and textures to handles of the current backend, so the two are
 * replaced together. The scratch vectors are members shared between passes and frames to reuse
 * their memory, so their contents hold only until the next refill.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace engine {

// One sub-mesh or one billboard set to draw. `renderer` and `material` are borrowed for the
// camera's pass; `mesh` shares ownership.
struct RenderSystem::DrawItem {
    int queue = 0;
    // Opaque: from the camera to the bounds' centre less their smallest half-size, so that a
    // shell is drawn before what it encloses (a fruit's skin before its flesh) and the depth
    // test spares the inner one's shading. Transparent: squared, to the centre.
    float distance = 0.0f;
    std::uint32_t order = 0;
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    std::shared_ptr<Mesh> mesh; // null for billboards
    int subMesh = 0;
};

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (const Ref<T>& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    // Also sweeps out references whose object is gone, so the list does not gather dead entries.
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

// The one border between the two sort orders and the two timed passes; ALPHA_TEST itself counts as
// opaque.
bool Opaque(int queue) { return queue <= RenderQueue::ALPHA_TEST; }

// The weights sum to 1, so white gives 1 while pure red gives only 0.2126.
float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The six planes of a view-projection's frustum (inward normals, not normalised: a point p is
// inside when dot(plane.xyz, p) + plane.w >= 0 for all six).
std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& viewProjection) {
    const Matrix4x4 m = glm::transpose(viewProjection); // rows of the matrix as columns
    // Each plane is one clip-space limit: x >= -w becomes w + x >= 0, hence row 3 plus row 0, and
    // x <= w becomes row 3 minus row 0.
    return {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
}

// Whether bounds may show in the frustum: the sphere around the box must lie wholly outside a
// plane to be left out.
bool MayShow(const std::array<Vector4, 6>& planes, const Bounds& bounds) {
    const float radius = glm::length(bounds.extents);
    for (const Vector4& plane : planes) {
        const Vector3 normal(plane);
        // The planes are not normalised, so the radius is scaled by the normal's length: radius 3
        // against a normal of length 2 is outside below -6. Near a frustum corner a hidden box may
        // still pass, which costs a draw but loses nothing visible.
        if (glm::dot(normal, bounds.center) + plane.w < -radius * glm::length(normal)) return false;
    }
    return true;
}

} // namespace

RenderSystem::RenderSystem(World& world) : world_(world), gpu_(std::make_unique<GpuResources>(nullBackend_)) {
    world_.AddHook(FramePhase::Render, [this] {
        // On demand, a frame is drawn only when someone waits for it through AfterNextFrame.
        if (drawOnDemand_ && afterFrame_.empty()) return SkipFrame();
        Render();
    });
    // The service lives as long as the world, so the subscription needs no removal.
    world_.sceneLoaded.Subscribe([this](const Scene& scene) {
        // Equal handles mean that the scene's own lighting was already applied; otherwise the
        // previous scene's colours would linger, so the defaults return.
        if (lightingScene_ != scene.handle) settings_ = {};
    });
}

void RenderSystem::ApplySceneLighting(const RenderSettingsState& lighting) {
    settings_ = lighting;
    lightingScene_ = world_.activeScene().handle;
}

RenderSystem::~RenderSystem() { LogPassTimes(); }

// Null selects the null backend. Setting the backend already in use returns early and keeps its
// GPU copies.
void RenderSystem::SetBackend(RenderBackend* backend) {
    RenderBackend* next = backend ? backend : &nullBackend_;
    if (next == backend_) return;
    // The resources were built on the old backend, so they are torn down before the switch; their
    // handles mean nothing to the new one. The old backend must therefore still exist during this
    // call.
    gpu_.reset();
    backend_ = next;
    gpu_ = std::make_unique<GpuResources>(*backend_);
}

void RenderSystem::Register(Camera* camera) { AddOnce(cameras_, camera); }
void RenderSystem::Unregister(Camera* camera) { RemoveFrom(cameras_, camera); }
void RenderSystem::Register(Light* light) { AddOnce(lights_, light); }
void RenderSystem::Unregister(Light* light) { RemoveFrom(lights_, light); }
void RenderSystem::Register(Renderer* renderer) { AddOnce(renderers_, renderer); }
void RenderSystem::Unregister(Renderer* renderer) { RemoveFrom(renderers_, renderer); }

std::vector<Camera*> RenderSystem::Cameras() const {
    std::vector<Camera*> out;
    Cameras(out);
    return out;
}

// Fills the caller's vector with the active cameras by ascending depth, so a camera of greater
// depth draws later, over the earlier ones.
void RenderSystem::Cameras(std::vector<Camera*>& out) const {
    out.clear();
    for (const Ref<Camera>& ref : cameras_)
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Insertion keeps equal depths in their order without stable_sort's buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

Light* RenderSystem::MainLight() const {
    Light* best = nullptr;
    // Below zero, so that even a black or zero-intensity light can be chosen when there is no
    // other.
    float bestPower = -1.0f;
    for (const Ref<Light>& ref : lights_) {
        Light* l = ref.get();
        if (!l || !l->isActiveAndEnabled() || l->lightType != LightType::Directional) continue;
        const float power = Luminance(l->color) * l->intensity;
        // Strictly greater, so the light registered first wins a tie. White at intensity 1 (power
        // 1) beats pure red at intensity 2 (about 0.43).
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

void RenderSystem::AddDebugLine(const Vector3& start, const Vector3& end, const Color& color, float duration,
                                bool depthTest) {
    if (!debugLinesEnabled_) return;
    // A duration of 0 or less expires at the current time: the line is still there for this
    // frame's drawing and is erased at its end.
    debugLines_.push_back({start, end, color, world_.time().time + double(std::max(duration, 0.0f)), depthTest});
}

void RenderSystem::SetDebugLinesEnabled(bool enabled) {
    debugLinesEnabled_ = enabled;
    if (!enabled) debugLines_.clear();
}

void RenderSystem::AfterNextFrame(std::function<void()> callback) { afterFrame_.push_back(std::move(callback)); }

// ============================================================================================
// Frame
// ============================================================================================

void RenderSystem::Render() {
    stats_ = {};
    // The null backend skips drawing, but the frame is still finished so that debug lines expire
    // and waiting callbacks run.
    if (backend_ == &nullBackend_) {
        FinishFrame();
        return;
    }
    // Fixed for the whole frame, so switching timing on or off midway cannot leave half-measured
    // passes.
    timingThisFrame_ = passTiming_;
    if (timingThisFrame_) {
        passes_ = {};
        MarkPass(nullptr); // what came before the frame is not the frame's
    }
    backend_->BeginFrame(Screen::width(), Screen::height());
    // Must come before DrawShadows, which adds the shadow matrix and its scales to this pass for
    // the cameras to copy.
    CameraPass base = BasePass();
    if (const Light* light = MainLight(); light && light->shadows != LightShadows::None)
        stats_.shadows = DrawShadows(*light, base);
    MarkPass(&PassTimes::shadow);
    Cameras(frameCameras_);
    for (const Camera* camera : frameCameras_) RenderCamera(*camera, base);
    DrawInterface();
    MarkPass(&PassTimes::interface);
    backend_->EndFrame();
    MarkPass(&PassTimes::resolve);
    if (timingThisFrame_) {
        ++timedFrames_;
        for (auto pass : {&PassTimes::shadow, &PassTimes::opaque, &PassTimes::transparent, &PassTimes::interface,
                          &PassTimes::resolve})
            passTotals_.*pass += passes_.*pass;
    }
    FinishFrame();
}

// Charges the time since the previous mark to `pass`, then moves the mark; null only moves it.
// With the mark at 10.0 ms and now at 12.5, the pass gains 2.5. Times add up, so several cameras
// share one opaque and one transparent total.
void RenderSystem::MarkPass(double PassTimes::*pass) {
    if (!timingThisFrame_) return;
    // Without this wait the clock would measure the issuing of commands, not the GPU's work on
    // them.
    backend_->Finish();
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (pass) passes_.*pass += now - passMark_;
    passMark_ = now;
}

void RenderSystem::LogPassTimes() const {
    // With no timed frame there is nothing to report, and the means would divide by zero.
    if (timedFrames_ == 0) return;
    const double n = double(timedFrames_);
    Log::Info("Render passes, mean ms over {0} frames: shadow {1:.2f}, opaque {2:.2f}, transparent {3:.2f}, "
              "interface {4:.2f}, resolve {5:.2f}",
              timedFrames_, passTotals_.shadow / n, passTotals_.opaque / n, passTotals_.transparent / n,
              passTotals_.interface / n, passTotals_.resolve / n);
}

CameraPass RenderSystem::BasePass() {
    CameraPass pass;
    pass.ambient = settings_.ambientSkyColor;
    pass.skyTopColor = settings_.skyTopColor;
    pass.skyBottomColor = settings_.skyBottomColor;
    // Without an active directional light the pass keeps its defaults: light disabled, ambient
    // only.
    if (const Light* light = MainLight()) {
        pass.light.enabled = true;
        pass.light.direction = light->transform()->forward();
        pass.light.color = light->color * light->intensity;
        pass.shadowStrength = light->shadowStrength;
    }
    return pass;
}

// Gathers casters from the whole scene, not just from a camera's view, as an object out of sight
// may throw its shadow into it. Returns false and leaves `pass` unchanged when no shadow frustum
// can be fitted.
bool RenderSystem::DrawShadows(const Light& light, CameraPass& pass) {
    std::vector<ShadowCaster>& casters = casters_;
    std::vector<Bounds>& bounds = casterBounds_;
    casters.clear();
    bounds.clear();
    for (const Ref<Renderer>& ref : renderers_) {
        const Renderer* r = ref.get();
        // Only Off is skipped, so ShadowsOnly renderers cast here although CollectDraws leaves
        // them out.
        if (!r || !r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off) continue;
        const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(r);
        const MeshFilter* filter = meshRenderer ? meshRenderer->meshFilter() : nullptr;
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) continue;
        const MeshHandle mesh = gpu_->Use(filter->sharedMesh());
        if (!mesh) continue;
        const CullMode cull = r->shadowCastingMode == ShadowCastingMode::TwoSided ? CullMode::Off : CullMode::Back;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        // One caster per sub-mesh, but a single box per renderer, since the box covers the whole
        // mesh.
        for (int s = 0; s < filter->sharedMesh()->subMeshCount(); ++s) casters.push_back({mesh, s, model, cull});
        bounds.push_back(r->bounds());
    }
    ShadowFrustum frustum;
    if (!FitShadowFrustum(light.transform()->rotation(), bounds, backend_->shadowMapSize(), frustum)) return false;
    backend_->DrawShadowMap(frustum.viewProjection, casters);
    pass.shadows = true;
    pass.shadowMatrix = frustum.viewProjection;
    pass.shadowTexelWorld = frustum.texelWorld;
    pass.shadowDepthRange = frustum.depthRange;
    return true;
}

void RenderSystem::RenderCamera(const Camera& camera, const CameraPass& base) {
    // A copy, so one camera's settings do not leak into the next while light and shadow data stay
    // common.
    CameraPass pass = base;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.position = camera.transform()->position();
    pass.clearFlags = camera.clearFlags;
    pass.backgroundColor = camera.backgroundColor;
    backend_->BeginCamera(pass);
    ++stats_.cameras;

    std::vector<DrawItem>& items = items_;
    items.clear();
    CollectDraws(camera, items);
    // Opaque near to far (less overdraw), transparent far to near (correct blending); ties
    // keep the order renderers were enabled in.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Reached only for equal queues, so both items are opaque or both are not, and plain and
        // squared distances are never compared. Opaque 2 draws before 5; transparent 25 draws
        // before 4.
        if (a.distance != b.distance) return Opaque(a.queue) ? a.distance < b.distance : a.distance > b.distance;
        return a.order < b.order;
    });
    bool transparent = false;
    for (const DrawItem& item : items) {
        // Queues ascend, so the change from opaque to transparent happens once at most; the opaque
        // time is closed there, or after the loop when nothing is transparent.
        if (!transparent && !Opaque(item.queue)) {
            MarkPass(&PassTimes::opaque);
            transparent = true;
        }
        Draw(item, camera);
    }
    if (!transparent) MarkPass(&PassTimes::opaque);
    DrawDebugLines();
    MarkPass(&PassTimes::transparent);
}

// Lists what this camera should draw, one item per sub-mesh with a material. `order` counts the
// items as they are added and settles ties in the sort.
void RenderSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const {
    const Vector3 eye = camera.transform()->position();
    const auto planes = FrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
    std::uint32_t order = 0;
    for (const Ref<Renderer>& ref : renderers_) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        // The mask has one bit per layer: layer 3 is tested with the value 8.
        if ((camera.cullingMask & (1 << r->gameObject()->layer())) == 0) continue;
        const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(r);
        const Bounds bounds = r->bounds();
        // Billboards are left to the rasteriser: their box follows particles that move.
        if (meshRenderer && !MayShow(planes, bounds)) continue;
        const Vector3 toCentre = bounds.center - eye;
        const float squared = glm::dot(toCentre, toCentre);
        // With the centre 5 away, a skin of smallest half-size 1 gets 4 and flesh of 0.9 gets 4.1,
        // so the skin draws first. Inside the shell the value may be negative, which still sorts
        // correctly.
        const float shell = std::sqrt(squared) - std::min({bounds.extents.x, bounds.extents.y, bounds.extents.z});
        // Chosen per material, as one renderer may mix opaque and transparent sub-meshes.
        const auto distance = [&](const Material& m) { return Opaque(m.renderQueue()) ? shell : squared; };
        const auto& materials = r->sharedMaterials();
        if (meshRenderer) {
            const MeshFilter* filter = meshRenderer->meshFilter();
            if (!filter || !filter->sharedMesh()) continue;
            // A sub-mesh without a material is not drawn: three sub-meshes with two materials give
            // two items at most.
            const int subMeshes = std::min(int(materials.size()), filter->sharedMesh()->subMeshCount());
            for (int s = 0; s < subMeshes; ++s)
                if (const Material* m = materials[std::size_t(s)].get())
                    out.push_back({m->renderQueue(), distance(*m), order++, r, m, filter->sharedMesh(), s});
        } else if (const auto* billboards = dynamic_cast<const BillboardRenderer*>(r)) {
            // Billboards use the first material only; their null mesh is what tells Draw to take
            // the billboard path.
            if (!billboards->billboards.empty() && !materials.empty() && materials[0])
                out.push_back({materials[0]->renderQueue(), distance(*materials[0]), order++, r, materials[0].get(),
                               nullptr, 0});
        }
    }
}

// Properties the material does not set arrive as the shader's defaults, so the backend needs no
// lookup by name.
DrawMaterial RenderSystem::Resolve(const Material& m) {
    DrawMaterial d;
    d.kind = m.shader().kind;
    d.blend = m.shader().blend;
    d.color = m.GetColor(ShaderProp::COLOR);
    d.emission = m.GetColor(ShaderProp::EMISSION_COLOR);
    d.fleshColor = m.GetColor(ShaderProp::FLESH_COLOR);
    d.glossiness = m.GetFloat(ShaderProp::GLOSSINESS);
    d.fleshGlossiness = m.GetFloat(ShaderProp::FLESH_GLOSSINESS);
    d.mainTexture = gpu_->Use(m.GetTexture(ShaderProp::MAIN_TEX).get());
    d.fleshTexture = gpu_->Use(m.GetTexture(ShaderProp::FLESH_TEX).get());
    return d;
}

void RenderSystem::Draw(const DrawItem& item, const Camera& camera) {
    if (!item.mesh) {
        DrawBillboards(item, camera);
        return;
    }
    if (item.mesh->vertexCount() == 0) return;
    MeshDraw draw;
    draw.mesh = gpu_->Use(item.mesh);
    // Handle 0 means no GPU copy, so the item is dropped and not counted.
    if (!draw.mesh) return;
    draw.subMesh = item.subMesh;
    draw.model = item.renderer->transform()->localToWorldMatrix();
    draw.material = Resolve(*item.material);
    draw.receiveShadows = item.renderer->receiveShadows;
    backend_->DrawMesh(draw);
    ++stats_.meshDraws;
}

void RenderSystem::DrawBillboards(const DrawItem& item, const Camera& camera) {
    vertices_.clear();
    indices_.clear();
    // The cast relies on CollectDraws, which gives a null mesh to BillboardRenderer items alone.
    // The quads are rebuilt for each camera because they depend on its position and rotation.
    static_cast<const BillboardRenderer*>(item.renderer)
        ->AppendQuads(camera.transform()->position(), camera.transform()->rotation(), vertices_, indices_);
    ImmediateDraw draw;
    // Spans over shared buffers that the next immediate draw clears, so the backend must be done
    // with them when DrawImmediate returns.
    draw.vertices = vertices_;
    draw.indices = indices_;
    draw.material = Resolve(*item.material);
    backend_->DrawImmediate(draw);
    ++stats_.immediateDraws;
}

void RenderSystem::DrawDebugLines() {
    if (debugLines_.empty()) return;
    // Depth testing is set per draw, so the lines go in two batches; the untested ones come second
    // and lie over the tested.
    for (const bool depthTest : {true, false}) {
        vertices_.clear();
        indices_.clear();
        for (const DebugLine& line : debugLines_) {
            if (line.depthTest != depthTest) continue;
            // The index is taken before its vertex is added: the first line gets 0 and 1, the
            // second 2 and 3.
            indices_.push_back(std::uint32_t(vertices_.size()));
            vertices_.push_back({line.start, {}, line.color});
            indices_.push_back(std::uint32_t(vertices_.size()));
            vertices_.push_back({line.end, {}, line.color});
        }
        if (indices_.empty()) continue;
        ImmediateDraw draw;
        draw.primitive = Primitive::Lines;
        draw.vertices = vertices_;
        draw.indices = indices_;
        draw.material.kind = ShaderKind::Unlit;
        draw.depthTest = depthTest;
        backend_->DrawImmediate(draw);
        ++stats_.immediateDraws;
    }
}

void RenderSystem::DrawInterface() {
    std::vector<const UiDrawList*>& lists = interfaceLists_;
    UiDrawSources::Collect(lists);
    std::vector<TextureHandle>& textures = interfaceTextures_;
    for (const UiDrawList* list : lists) {
        textures.clear();
        // Exactly one handle per call, in call order, as the backend pairs the two by position.
        for (const UiDrawCall& call : list->calls) textures.push_back(gpu_->Use(call.texture));
        backend_->DrawInterface(*list, textures);
        ++stats_.interfaceLists;
    }
}

void RenderSystem::SkipFrame() {
    // Nothing reaches the GPU, so its resources age only with the frames that are drawn.
    stats_ = {};
    const double now = world_.time().time;
    // Lines age on skipped frames too, otherwise they would pile up until the next drawn one.
    std::erase_if(debugLines_, [now](const DebugLine& l) { return l.expires <= now; });
}

void RenderSystem::FinishFrame() {
    const double now = world_.time().time;
    std::erase_if(debugLines_, [now](const DebugLine& l) { return l.expires <= now; });
    gpu_->EndFrame();
    // Moved out before running, so a callback that calls AfterNextFrame queues for the following
    // frame instead of growing the list being walked.
    auto callbacks = std::move(afterFrame_);
    afterFrame_.clear();
    for (auto& callback : callbacks) callback();
}

} // namespace engine
