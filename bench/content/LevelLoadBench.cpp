// The asset side of a level's load frame on the real content: every mesh, material and texture
// the level scene names (directly or through its templates and materials), loaded
// - Cold: as without the loader thread (every PNG decoded, every mesh file read, on the frame);
// - InFlight: right after the preload was asked for, as the first level after a short boot
//   finds it (queued work is taken over, textures still decoding become stand-ins);
// - Preloaded: after the loader thread has prepared the scene, as every later level finds it.
// Scan: the loader thread's own reading of the scene, its templates and materials.
// MeshFiles: reading every mesh file the level names once (the loader thread's mesh share).
// The argument is the level (1 to 5).
#include "engine/content/Assets.h"
#include "engine/content/MeshIO.h"
#include "engine/content/SceneScan.h"
#include "engine/core/Application.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>
#include <thread>
#include <vector>

namespace {

using engine::Assets;

std::string ScenePath(const benchmark::State& state) { return fmt::format("scenes/level{}.json", state.range(0)); }

void Setup() {
    engine::RegisterRenderTypes();
    engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
}

std::vector<std::string> References(const std::string& scene) {
    std::string error;
    const auto document = engine::SceneScan::ReadJson(engine::Application::contentPath(), scene, error);
    if (!document) return {};
    return engine::SceneScan::References(engine::Application::contentPath(), *document);
}

// Loads what the scene names as the scene load would; false on a failure.
bool LoadAll(const std::string& scene, const std::vector<std::string>& references) {
    std::string error;
    if (auto document = Assets::TakePreparedDocument(scene)) benchmark::DoNotOptimize(document);
    for (const std::string& path : references) {
        const std::string file = path.substr(0, path.find('#'));
        std::shared_ptr<void> asset;
        if (file.ends_with(".glb"))
            asset = Assets::Load<engine::Mesh>(path, error);
        else if (file.starts_with("materials/") && file.ends_with(".json"))
            asset = Assets::Load<engine::Material>(path, error);
        else if (file.starts_with("textures/") && file.ends_with(".png"))
            asset = Assets::Load<engine::Texture2D>(path, error);
        else
            continue;
        if (!asset) return false;
    }
    return true;
}

void WaitForPreloads() {
    while (Assets::PreloadsPending() > 0) std::this_thread::yield();
}

void LevelAssets(benchmark::State& state, bool preload, bool wait) {
    Setup();
    const std::string scene = ScenePath(state);
    const std::vector<std::string> references = References(scene);
    for (auto _ : state) {
        state.PauseTiming();
        Assets::Reset();
        if (preload) Assets::PreloadScene(scene);
        if (wait) WaitForPreloads();
        state.ResumeTiming();
        if (!LoadAll(scene, references)) {
            state.SkipWithError("an asset of the level failed to load");
            break;
        }
    }
    Assets::Reset(); // after the loop: not timed
}

void BM_LevelAssetsCold(benchmark::State& state) { LevelAssets(state, false, false); }
void BM_LevelAssetsInFlight(benchmark::State& state) { LevelAssets(state, true, false); }
void BM_LevelAssetsPreloaded(benchmark::State& state) { LevelAssets(state, true, true); }

void BM_ScanLevel(benchmark::State& state) {
    Setup();
    const std::string scene = ScenePath(state);
    for (auto _ : state) benchmark::DoNotOptimize(References(scene));
}

void BM_MeshFiles(benchmark::State& state) {
    Setup();
    std::set<std::string> files;
    for (const std::string& path : References(ScenePath(state))) {
        const std::string file = path.substr(0, path.find('#'));
        if (file.ends_with(".glb")) files.insert(file);
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::string error;
            if (engine::LoadMeshes(engine::Application::contentPath() / file, error).empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    state.counters["files"] = double(files.size());
}

BENCHMARK(BM_LevelAssetsCold)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelAssetsInFlight)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelAssetsPreloaded)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFiles)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace
