/*
 * Checks scene load requests and passes them to the current World, which holds the build list and
 * the active scene; nothing is stored here. A name is first turned into a build index and then
 * takes the same path as an index request.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) {
    World& world = World::Current();
    // Valid indices run from 0 to size - 1, so an empty build list refuses them all.
    if (buildIndex < 0 || buildIndex >= int(world.buildScenes().size())) {
        Log::Error("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                   buildIndex, world.buildScenes().size());
        return;
    }
    world.RequestSceneLoad(buildIndex);
}

void SceneManager::LoadScene(std::string_view sceneName) {
    const int index = World::Current().BuildIndexOf(sceneName);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded: it is not in the build list", sceneName);
        return;
    }
    LoadScene(index);
}

Scene SceneManager::GetActiveScene() { return World::Current().activeScene(); }

int SceneManager::sceneCountInBuildSettings() { return int(World::Current().buildScenes().size()); }

} // namespace engine
