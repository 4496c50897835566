#include "engine/content/ContentCheck.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {
namespace {

// Every .json file of a content sub-folder, as content paths, sorted.
std::vector<std::string> JsonFiles(const char* folder) {
    std::vector<std::string> files;
    const std::filesystem::path dir = Application::contentPath() / folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        files.push_back(std::filesystem::relative(entry.path(), Application::contentPath()).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

ContentReport CheckContent() {
    ContentReport report;
    World world;
    Assets::Reset();
    std::string error;
    std::vector<SceneEntry> scenes;
    report.filesChecked += 2;
    if (!BuildSettings::LoadLayers(error)) report.problems.push_back(error);
    if (!BuildSettings::LoadBuildList(scenes, error)) report.problems.push_back(error);

    std::set<std::string> sceneFiles;
    for (const SceneEntry& s : scenes) sceneFiles.insert(s.path);
    for (const std::string& f : JsonFiles("scenes")) sceneFiles.insert(f);
    for (const std::string& path : sceneFiles) {
        ++report.filesChecked;
        std::vector<GameObject*> roots;
        if (!ContentFile::LoadObjects(world, path, World::NO_SCENE + 1000, roots, error)) {
            report.problems.push_back(error);
            continue;
        }
        for (GameObject* r : roots) world.DestroyImmediate(r);
    }
    for (const char* folder : {"templates", "resources"}) {
        for (const std::string& path : JsonFiles(folder)) {
            ++report.filesChecked;
            if (!Assets::LoadTemplate(path, error)) report.problems.push_back(error);
        }
    }
    Assets::Reset();
    return report;
}

} // namespace engine
