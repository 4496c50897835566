// The fixture of the progression tests: the shell's test world with a build list of six
// scenes whose loads are recorded by build index, and the progression keepers' statics reset.
#pragma once

#include "ShellTestSupport.h"
#include "shell/GameLevelManager.h"
#include "shell/GameManager.h"

#include <string>
#include <vector>

namespace shelltest {

class ProgressionTest : public ShellTest {
protected:
    ProgressionTest() {
        ResetProgression();
        std::vector<engine::SceneEntry> scenes;
        for (int i = 0; i < 6; ++i)
            scenes.push_back({std::to_string(i), "scenes/" + std::to_string(i) + ".json"});
        world.SetBuildScenes(scenes);
        world.SetSceneLoader([this](engine::World&, const engine::SceneEntry& scene, std::string&) {
            loads.push_back(std::stoi(scene.name));
            return true;
        });
    }
    ~ProgressionTest() override { ResetProgression(); }

    static void ResetProgression() {
        GameManager::ResetForTests();
        GameLevelManager::ResetForTests();
    }

    std::vector<int> loads; // build indices loaded, in order
};

} // namespace shelltest
