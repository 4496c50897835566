#include "engine/content/BuildSettings.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Layers.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace engine {

bool BuildSettings::LoadBuildList(std::vector<SceneEntry>& scenes, std::string& error) {
    Json doc;
    if (!ContentFile::ReadJson("build.json", doc, error)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc.size() != 1) {
        error = "build.json: expected {\"scenes\": [paths]}";
        return false;
    }
    scenes.clear();
    std::set<std::string> names;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const Json& entry = doc["scenes"][i];
        if (!entry.is_string()) {
            error = fmt::format("build.json: scene {} is {}, not a path", i, DescribeJson(entry));
            return false;
        }
        const std::string path = entry.get<std::string>();
        if (Assets::Resolve(path).empty()) {
            error = fmt::format("build.json: scene {} \"{}\" is not inside the content folder", i, path);
            return false;
        }
        const std::string name = std::filesystem::path(path).stem().string();
        if (!names.insert(name).second) {
            error = fmt::format("build.json: two scenes are called \"{}\"", name);
            return false;
        }
        scenes.push_back({name, path});
    }
    if (scenes.empty()) {
        error = "build.json: the build list is empty";
        return false;
    }
    return true;
}

bool BuildSettings::LoadLayers(std::string& error) {
    Json doc;
    if (!ContentFile::ReadJson("layers.json", doc, error)) return false;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc.size() != 1 ||
        doc["layers"].size() > std::size_t(LayerMask::LAYER_COUNT)) {
        error = "layers.json: expected {\"layers\": [up to 32 names]}";
        return false;
    }
    std::array<std::string, LayerMask::LAYER_COUNT> names;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc["layers"].size(); ++i) {
        const Json& n = doc["layers"][i];
        if (!n.is_string()) {
            error = fmt::format("layers.json: layer {} is {}, not a name", i, DescribeJson(n));
            return false;
        }
        names[i] = n.get<std::string>();
        if (!names[i].empty() && !seen.insert(names[i]).second) {
            error = fmt::format("layers.json: the name \"{}\" is used twice", names[i]);
            return false;
        }
    }
    LayerMask::SetNames(names);
    return true;
}

bool BuildSettings::Apply(World& world, std::string& error) {
    std::vector<SceneEntry> scenes;
    if (!LoadLayers(error) || !LoadBuildList(scenes, error)) return false;
    world.SetBuildScenes(std::move(scenes));
    world.SetSceneLoader(&ContentFile::LoadScene);
    return true;
}

GameObject* Resources::Load(std::string_view name) {
    std::string error;
    GameObject* root = Assets::LoadTemplate(fmt::format("resources/{}.json", name), error);
    if (!root) Log::Warning("Resources: {}", error);
    return root;
}

} // namespace engine
