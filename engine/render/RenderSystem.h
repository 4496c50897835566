// The renderer of a world (a WorldService hooked on FramePhase::Render): it knows the world's
// cameras, lights and renderers, decides what each camera draws and in which order, keeps
// the GPU copies current (GpuResources) and hands the frame to a backend.
//
// With the null backend nothing is drawn and no GPU copies are kept; the frame's end still
// runs (captures report that there is nothing to capture, debug lines expire).
//
// Order of a frame: the key light's shadow map; then per camera (by depth): clear, opaque
// draws (queue up to ALPHA_TEST, near to far), transparent draws (farther first), debug
// lines; then the interface lists of UiDrawSources (sorted, alpha blended, no depth).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class Renderer;
class Texture2D;

class RenderSystem final : public WorldService {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The backend frames go to, borrowed: it must outlive this system or be replaced first
    // (replacing releases every GPU copy held by the old one). Null selects the null backend.
    void SetBackend(RenderBackend* backend);
    RenderBackend& backend() const { return *backend_; }

    // Components register while enabled.
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Light* light);
    void Unregister(Light* light);
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);

    // Enabled cameras in drawing order: by depth, then by when they were enabled.
    std::vector<Camera*> Cameras() const;
    void Cameras(std::vector<Camera*>& out) const;
    // The brightest enabled directional light, or null.
    Light* MainLight() const;

    RenderSettingsState& settings() { return settings_; }
    // Lighting authored for the active scene (SceneLighting): kept when the load ends. A scene
    // without its own lighting starts from the defaults, as lighting belongs to a scene.
    void ApplySceneLighting(const RenderSettingsState& lighting);

    void AddDebugLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest);
    bool debugLinesEnabled() const { return debugLinesEnabled_; }
    void SetDebugLinesEnabled(bool enabled);

    // Draws one frame now (the Render phase does it every frame, or on demand: below).
    void Render();
    // On demand, the Render phase draws only a frame that a capture waits for (AfterNextFrame)
    // and Render() draws on request: headless runs that take pictures simulate every frame but
    // pay for drawing only the pictures. Off by default (every frame is drawn).
    void SetDrawOnDemand(bool value) { drawOnDemand_ = value; }
    bool drawOnDemand() const { return drawOnDemand_; }
    // Runs once, right after the next frame is drawn (screen captures read it then).
    void AfterNextFrame(std::function<void()> callback);
    // The pixels of the last drawn frame; false with the null backend.
    bool ReadPixels(Texture2D& out) { return backend_->ReadPixels(out); }

    struct FrameStats {
        int cameras = 0;
        int meshDraws = 0;
        int immediateDraws = 0;
        int interfaceLists = 0;
        bool shadows = false;
    };
    const FrameStats& lastFrame() const { return stats_; }

    // Milliseconds of each pass of a drawn frame, measured only when asked (--render-passes):
    // each pass then waits for the GPU to finish it, which takes away some overlap of the CPU
    // and the GPU, so whole frames are best timed without. The means are logged at the end.
    struct PassTimes {
        double shadow = 0.0;      // the key light's shadow map
        double opaque = 0.0;      // clears, sky and opaque draws of every camera
        double transparent = 0.0; // transparent draws and debug lines
        double interface = 0.0;   // the interface lists
        double resolve = 0.0;     // the frame's end: multisample resolve and the copy to the window
    };
    void SetPassTiming(bool value) { passTiming_ = value; }
    const PassTimes& lastPasses() const { return passes_; }
    long timedFrames() const { return timedFrames_; }
    const GpuResources& gpu() const { return *gpu_; }

private:
    struct DrawItem;
    struct DebugLine {
        Vector3 start, end;
        Color color;
        double expires;
        bool depthTest;
    };

    void RenderCamera(const Camera& camera, const CameraPass& base);
    CameraPass BasePass();
    bool DrawShadows(const Light& light, CameraPass& pass);
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const;
    void Draw(const DrawItem& item, const Camera& camera);
    void DrawBillboards(const DrawItem& item, const Camera& camera);
    void DrawDebugLines();
    void DrawInterface();
    DrawMaterial Resolve(const Material& material);
    void FinishFrame();
    // Waits for the GPU and credits `pass` with the time since the last mark (timed frames only).
    void MarkPass(double PassTimes::*pass);
    void LogPassTimes() const;
    void SkipFrame();

    World& world_;
    NullBackend nullBackend_;
    RenderBackend* backend_ = &nullBackend_;
    std::unique_ptr<GpuResources> gpu_;

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;

    RenderSettingsState settings_;
    int lightingScene_ = -1; // the scene handle whose SceneLighting set settings_
    std::vector<DebugLine> debugLines_;
    bool debugLinesEnabled_ = false;
    std::vector<std::function<void()>> afterFrame_;
    FrameStats stats_;
    bool drawOnDemand_ = false;
    bool passTiming_ = false;
    bool timingThisFrame_ = false;
    double passMark_ = 0.0;
    PassTimes passes_, passTotals_;
    long timedFrames_ = 0;

    // Scratch buffers kept between frames to avoid allocating every frame.
    std::vector<ImmediateVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Camera*> frameCameras_;
    std::vector<DrawItem> items_;
    std::vector<ShadowCaster> casters_;
    std::vector<Bounds> casterBounds_;
    std::vector<const UiDrawList*> interfaceLists_;
    std::vector<TextureHandle> interfaceTextures_;
};

} // namespace engine
