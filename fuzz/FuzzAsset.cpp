// Every JSON asset kind of the content (materials, animation clips and controllers, quick
// settings), the build list and the layer names: the first byte picks the reader, the rest is
// the file.
#include "fuzz/FuzzSupport.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/World.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<engine::Assets::CheckedKind> kinds;
    for (const engine::Assets::CheckedKind& k : engine::Assets::CheckedKinds())
        if (k.suffix.ends_with(".json")) kinds.push_back(k);
    const std::size_t choice = data[0] % (kinds.size() + 2);
    std::string error;
    if (choice == kinds.size()) {
        fuzz::WriteContent("build.json", data + 1, size - 1);
        std::vector<engine::SceneEntry> scenes;
        engine::BuildSettings::LoadBuildList(scenes, error);
        return 0;
    }
    if (choice == kinds.size() + 1) {
        fuzz::WriteContent("layers.json", data + 1, size - 1);
        engine::BuildSettings::LoadLayers(error);
        return 0;
    }
    const std::string path = "fuzz/input" + kinds[choice].suffix;
    fuzz::WriteContent(path, data + 1, size - 1);
    engine::World world;
    engine::Assets::Reset();
    engine::Assets::Load(kinds[choice].type, path, error);
    engine::Assets::Reset();
    return 0;
}
