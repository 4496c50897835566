/*
 * Reads build.json and layers.json, checks their shape strictly and installs the results in the
 * World and in LayerMask. Apply runs both in order, then hands the scene list and
 * ContentFile::LoadScene to the World. Scene files may name their layers, and those names are
 * looked up in LayerMask while a scene loads, so the layers have to be installed before objects
 * are read. Failures return false with a message in error that names the file; Resources::Load
 * logs the message instead and returns null.
 */
#include "engine/content/BuildSettings.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Layers.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace engine {

bool BuildSettings::LoadBuildList(std::vector<SceneEntry>& scenes, std::string& error) {
    Json doc;
    if (!ContentFile::ReadJson("build.json", doc, error)) return false;
    // The size test makes any key beside "scenes" an error, so a stray or misspelt setting is
    // reported instead of ignored.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc.size() != 1) {
        error = "build.json: expected {\"scenes\": [paths]}";
        return false;
    }
    // A failure further down leaves the entries accepted so far in the list. CheckContent still
    // checks those, while Apply drops them.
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
        // The folder does not count: "scenes/a/boot.json" and "scenes/b/boot.json" are both called
        // "boot", so the second is refused.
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

namespace {

// "ignoreCollisions": pairs of named layers whose colliders pass through each other.
bool ReadIgnoredPairs(const Json& doc, const std::array<std::string, LayerMask::LAYER_COUNT>& names,
                      std::vector<std::pair<int, int>>& pairs, std::string& error) {
    if (!doc.contains("ignoreCollisions")) return true;
    const Json& list = doc["ignoreCollisions"];
    if (!list.is_array()) {
        error = fmt::format("layers.json: ignoreCollisions is {}, not a list of pairs", DescribeJson(list));
        return false;
    }
    // Gives the layer's index, or -1 for anything that is not a known name. The empty string is
    // turned away first because it would otherwise match the first unnamed slot.
    const auto layerOf = [&](const Json& name) {
        if (!name.is_string() || name.get<std::string>().empty()) return -1;
        const auto at = std::find(names.begin(), names.end(), name.get<std::string>());
        return at == names.end() ? -1 : int(at - names.begin());
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& pair = list[i];
        // A malformed pair gives -1 for both sides, so the one test below reports wrong shapes and
        // unknown names alike.
        const int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
        const int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
        if (a < 0 || b < 0) {
            error = fmt::format("layers.json: ignoreCollisions[{}] is {}, not two names of the layers", i, pair.dump());
            return false;
        }
        pairs.emplace_back(a, b);
    }
    return true;
}

} // namespace

bool BuildSettings::LoadLayers(std::string& error) {
    Json doc;
    if (!ContentFile::ReadJson("layers.json", doc, error)) return false;
    // Together with the next test this allows two key sets: "layers" alone, or "layers" with
    // "ignoreCollisions".
    const bool withPairs = doc.is_object() && doc.size() == 2 && doc.contains("ignoreCollisions");
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() ||
        (doc.size() != 1 && !withPairs) || doc["layers"].size() > std::size_t(LayerMask::LAYER_COUNT)) {
        error = "layers.json: expected {\"layers\": [up to 32 names], \"ignoreCollisions\" (optional): [[name, name], ...]}";
        return false;
    }
    // The position in the list is the layer number, so the fourth name belongs to layer 3. Slots
    // past the end of the list stay empty, which means unnamed.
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
    std::vector<std::pair<int, int>> ignored;
    if (!ReadIgnoredPairs(doc, names, ignored, error)) return false;
    // Nothing is installed until the whole file has passed, so a faulty file leaves the earlier
    // names and pairs in force.
    LayerMask::SetNames(names);
    // Without this, a pair that was taken out of the file would still be ignored after a reload.
    LayerMask::ClearIgnoredCollisions();
    for (const auto& [a, b] : ignored) LayerMask::IgnoreCollision(a, b);
    return true;
}

bool BuildSettings::Apply(World& world, std::string& error) {
    std::vector<SceneEntry> scenes;
    // If the build list fails, the world is untouched but the new layer names are already in
    // force.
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
