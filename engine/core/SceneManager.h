// Scene loading by build index or name, through the current World. Loads requested during a
// frame happen at its end and replace every object except those that survive scene loads.
#pragma once

#include "engine/core/GameObject.h"

#include <string_view>

namespace engine {

class SceneManager {
public:
    static void LoadScene(int buildIndex);
    // Logs an error and does nothing for a name that is not in the build list.
    static void LoadScene(std::string_view sceneName);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};

} // namespace engine
