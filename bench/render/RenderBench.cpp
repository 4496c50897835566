// A whole frame of the render test scene drawn offscreen (Mesa's software rasteriser), at
// the reference 1080 x 1920 and at a phone's half size, with and without multisampling; and
// the mesh upload of a skin whose colours change every frame.
#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Video.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

std::unique_ptr<Video> OpenOffscreen(int width, int height, int samples, benchmark::State& state) {
    VideoOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.samples = samples;
    std::string error;
    auto video = Video::Open(options, error);
    if (!video) state.SkipWithError(error.c_str());
    return video;
}

// Runs the render test scene; `touch` runs before every measured frame.
template <class Touch>
void RunScene(benchmark::State& state, Touch touch) {
    RegisterRenderTypes();
    RegisterUiTypes(); // the scene's canvas
    Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
    auto video = OpenOffscreen(int(state.range(0)), int(state.range(1)), int(state.range(2)), state);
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
        for (auto _ : state) {
            touch(world);
            world.Step(1.0 / 60.0);
            gl.Finish(); // the frame counts until the rasteriser is done with it
        }
    }
    Assets::Reset();
    Screen::Reset();
}

void BM_RenderTestSceneFrame(benchmark::State& state) {
    RunScene(state, [](World&) {});
}
BENCHMARK(BM_RenderTestSceneFrame)
    ->ArgNames({"w", "h", "samples"})
    ->Args({1080, 1920, 4})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 4})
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
    ->ArgNames({"w", "h", "samples"})
    ->Args({1080, 1920, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
