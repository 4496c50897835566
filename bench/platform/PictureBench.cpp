// Encoding one picture at the reference 1080 x 1920 (the render test scene drawn on the offscreen
// renderer at the high render quality, as --screenshots draws) as a PNG, with the picture
// writer's encoder and with stb's (the writer before). The counter KB is the file's size; the
// scene is plainer than a level, whose pictures are 600-1000 KB. Drawing and reading back are
// the render benchmark's.
#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PngEncoder.h"
#include "engine/platform/Video.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;

// Draws the render test scene for a few frames and calls `use` with the world, the frame drawn.
template <class Use>
bool WithPicture(benchmark::State& state, Use use) {
    RegisterRenderTypes();
    RegisterUiTypes();
    Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
    VideoOptions options;
    options.offscreen = true;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.quality = RenderQualityLevel::High;
    std::string error;
    auto video = Video::Open(options, error);
    bool ok = video != nullptr;
    if (video) {
        World world;
        FrameLoop loop(world);
        loop.SetVideo(video.get());
        ok = BuildSettings::Apply(world, error) && world.LoadSceneNow(world.BuildIndexOf("render_test"), error);
        if (ok) {
            loop.RunHeadless(3);
            use(world);
        }
    }
    Assets::Reset();
    Screen::Reset();
    if (!ok) state.SkipWithError(error.c_str());
    return ok;
}

// The frame's pixels, drawn once for every encoding case.
const Texture2D* Picture(benchmark::State& state) {
    static std::unique_ptr<Texture2D> picture;
    if (!picture && !WithPicture(state, [](World& world) {
            picture = std::make_unique<Texture2D>(1, 1);
            if (!world.GetService<RenderSystem>().ReadPixels(*picture)) picture.reset();
        }))
        return nullptr;
    if (!picture) state.SkipWithError("no picture read back");
    return picture.get();
}

void BM_EncodePicture(benchmark::State& state) {
    const Texture2D* picture = Picture(state);
    if (!picture) return;
    PngEncoder encoder;
    std::size_t size = 0;
    for (auto _ : state)
        size = encoder.Encode(picture->pixels().data(), WIDTH, HEIGHT, RowOrder::BottomFirst).size();
    state.counters["KB"] = double(size) / 1024.0;
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

void BM_EncodePictureWithStb(benchmark::State& state) {
    const Texture2D* picture = Picture(state);
    if (!picture) return;
    std::vector<unsigned char> png;
    stbi_flip_vertically_on_write(1);
    for (auto _ : state) {
        png.clear();
        stbi_write_png_to_func(AppendBytes, &png, WIDTH, HEIGHT, 4, picture->pixels().data(), WIDTH * 4);
    }
    stbi_flip_vertically_on_write(0);
    state.counters["KB"] = double(png.size()) / 1024.0;
}
BENCHMARK(BM_EncodePictureWithStb)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
