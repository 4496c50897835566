// The content folder's two settings files: build.json (scenes in build order; index 0 is the
// boot scene) and layers.json (the names of the 32 layers).
//
//   build.json:  {"scenes": ["scenes/boot.json", "scenes/peel_sandbox.json"]}
//   layers.json: {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
//                            "", "", "EditableMesh"]}   (up to 32 names; "" = unnamed)
#pragma once

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace engine {

class BuildSettings {
public:
    // Scene names are the file stems ("scenes/boot.json" -> "boot").
    static bool LoadBuildList(std::vector<SceneEntry>& scenes, std::string& error);
    // Replaces the layer names (LayerMask::SetNames) from layers.json.
    static bool LoadLayers(std::string& error);
    // Both, and hands the build list and the content loader to the world.
    static bool Apply(World& world, std::string& error);
};

class Resources {
public:
    // The template content/resources/<name>.json (a dormant root), or null with a warning.
    static GameObject* Load(std::string_view name);
};

} // namespace engine
