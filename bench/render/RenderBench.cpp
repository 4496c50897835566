// A whole frame of the render test scene drawn offscreen (Mesa's software rasteriser), at
// the reference 1080 x 1920 and at a phone's half size, at the high and the low render quality
// (RenderQuality.h); the mesh upload of a skin whose colours change every frame; and the same
// frame with each pass timed (the render system waits for the GPU after each), reported as
// counters in ms: shadow, opaque, transparent, interface, resolve.
#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Video.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace engine;

namespace {

constexpr std::array PASSES = {&RenderSystem::PassTimes::shadow, &RenderSystem::PassTimes::opaque,
                               &RenderSystem::PassTimes::transparent, &RenderSystem::PassTimes::interface,
                               &RenderSystem::PassTimes::resolve};
constexpr std::array<const char*, 5> PASS_NAMES = {"shadow_ms", "opaque_ms", "transparent_ms", "interface_ms",
                                                   "resolve_ms"};

std::unique_ptr<Video> OpenOffscreen(int width, int height, bool high, benchmark::State& state) {
    VideoOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.quality = high ? RenderQualityLevel::High : RenderQualityLevel::Low;
    std::string error;
    auto video = Video::Open(options, error);
    if (!video) state.SkipWithError(error.c_str());
    return video;
}

// Runs the render test scene; `touch` runs before every measured frame.
template <class Touch>
void RunScene(benchmark::State& state, Touch touch, bool timePasses = false) {
    RegisterRenderTypes();
    RegisterUiTypes(); // the scene's canvas
    Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
    auto video = OpenOffscreen(int(state.range(0)), int(state.range(1)), state.range(2) != 0, state);
    if (!video) return;
    auto& gl = static_cast<GlBackend&>(video->backend());
    {
        World world;
        std::string error;
        FrameLoop loop(world);
        loop.SetVideo(video.get());
        if (!BuildSettings::Apply(world, error) || !world.LoadSceneNow(world.BuildIndexOf("render_test"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        loop.RunHeadless(3); // programs and meshes warm
        auto& renderer = world.GetService<RenderSystem>();
        renderer.SetPassTiming(timePasses);
        RenderSystem::PassTimes sum;
        for (auto _ : state) {
            touch(world);
            world.Step(1.0 / 60.0);
            gl.Finish(); // the frame counts until the rasteriser is done with it
            for (auto pass : PASSES) sum.*pass += renderer.lastPasses().*pass;
        }
        if (timePasses)
            for (std::size_t i = 0; i < PASSES.size(); ++i)
                state.counters[PASS_NAMES[i]] = sum.*PASSES[i] / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    Assets::Reset();
    Screen::Reset();
}

void BM_RenderTestSceneFrame(benchmark::State& state) {
    RunScene(state, [](World&) {});
}
BENCHMARK(BM_RenderTestSceneFrame)
    ->ArgNames({"w", "h", "high"})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peeling case: every frame the game rewrites the skin's vertex colours.
void BM_RenderTestSceneFrameWithChangingColours(benchmark::State& state) {
    RunScene(state, [](World& world) {
        for (const char* name : {"Opaque Skin Sphere", "Transparent Skin Sphere"}) {
            auto& mesh = world.Find(name)->GetComponent<MeshFilter>()->mesh();
            for (Color& c : mesh->EditColors()) c.a = 1.0f - c.a;
        }
    });
}
BENCHMARK(BM_RenderTestSceneFrameWithChangingColours)
    ->ArgNames({"w", "h", "high"})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where a frame's time goes, pass by pass (the waits make the whole frame a little slower).
void BM_RenderTestScenePasses(benchmark::State& state) {
    RunScene(state, [](World&) {}, true);
}
BENCHMARK(BM_RenderTestScenePasses)
    ->ArgNames({"w", "h", "high"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
