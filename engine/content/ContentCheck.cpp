/*
 * Loads the content folder's files in a private World and gathers the error messages in a report
 * instead of stopping at the first. CheckContent loads the layers and the build list, then the
 * scenes, then the templates and resources, and last the asset kinds that modules registered.
 * Objects of a scene are destroyed as soon as it has loaded, and none are activated here.
 */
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

// The length test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every file of a content sub-folder whose name ends with `suffix`, as content paths, sorted.
std::vector<std::string> FilesOf(const std::string& folder, const std::string& suffix = ".json") {
    std::vector<std::string> files;
    const std::filesystem::path dir = Application::contentPath() / folder;
    std::error_code ec;
    // With an error code the iterator for a missing folder starts at its end, so the result is an
    // empty list and not an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = std::filesystem::relative(entry.path(), Application::contentPath()).generic_string();
        if (EndsWith(path, suffix)) files.push_back(path);
    }
    // Directory order is unspecified; sorting keeps the order of the problems the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Loads the asset files that modules asked to have checked (clips, controllers, materials).
void CheckAssetKinds(ContentReport& report) {
    const std::vector<Assets::CheckedKind> kinds = Assets::CheckedKinds();
    for (const Assets::CheckedKind& kind : kinds) {
        for (const std::string& path : FilesOf(kind.folder, kind.suffix)) {
            // A file can match several rules of one folder. With suffixes ".json" and
            // ".clip.json", "a.clip.json" matches both and is loaded only under the longer one, so
            // it is counted once and not read as the wrong type.
            bool longerRuleWins = false;
            for (const Assets::CheckedKind& other : kinds)
                longerRuleWins |= other.folder == kind.folder && other.suffix.size() > kind.suffix.size() &&
                                  EndsWith(path, other.suffix);
            if (longerRuleWins) continue;
            ++report.filesChecked;
            std::string error;
            if (!Assets::Load(kind.type, path, error)) report.problems.push_back(error);
        }
    }
}

} // namespace

ContentReport CheckContent() {
    ContentReport report;
    World world;
    Assets::Reset();
    std::string error;
    std::vector<SceneEntry> scenes;
    report.filesChecked += 2;
    // Layers go first because the scenes below look their layer names up. A failure here does not
    // stop the check.
    if (!BuildSettings::LoadLayers(error)) report.problems.push_back(error);
    if (!BuildSettings::LoadBuildList(scenes, error)) report.problems.push_back(error);

    // The set merges listed scenes with those found in the folder, so a scene in both is checked
    // once and one missing from the build list is still checked.
    std::set<std::string> sceneFiles;
    for (const SceneEntry& s : scenes) sceneFiles.insert(s.path);
    for (const std::string& f : FilesOf("scenes")) sceneFiles.insert(f);
    for (const std::string& path : sceneFiles) {
        ++report.filesChecked;
        std::vector<GameObject*> roots;
        if (!ContentFile::LoadObjects(world, path, World::NO_SCENE + 1000, roots, error)) {
            report.problems.push_back(error);
            continue;
        }
        // Only the success path cleans up: on failure LoadObjects has already destroyed what it
        // made.
        for (GameObject* r : roots) world.DestroyImmediate(r);
    }
    for (const char* folder : {"templates", "resources"}) {
        for (const std::string& path : FilesOf(folder)) {
            ++report.filesChecked;
            if (!Assets::LoadTemplate(path, error)) report.problems.push_back(error);
        }
    }
    CheckAssetKinds(report);
    Assets::Reset();
    return report;
}

} // namespace engine
