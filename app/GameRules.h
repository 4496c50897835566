// What the game needs of its content beyond loading: the boot scene holds the game manager,
// each level scene its level driver, action list and peel stage, the SDK resource loads and
// the application configuration is whole. The content check runs these rules on the files;
// the game runs the scene rules on each scene it loads and stops with the same message
// instead of waiting for ever.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace app {

// The boot scene is the first of the build list; its game manager names the level scenes.
struct LevelRange {
    int first = 1; // build index of the first level scene
    int count = 1; // level scenes
};

// Problems of the scene `label` made of `objects` (every object, children included).
std::vector<std::string> BootSceneProblems(const std::string& label, const std::vector<engine::GameObject*>& objects);
std::vector<std::string> LevelSceneProblems(const std::string& label, const std::vector<engine::GameObject*>& objects);

// Loads the build list's scenes, the SDK resource and the configuration into a world of
// its own and returns every problem of the rules above. Needs the game's types registered.
std::vector<std::string> CheckGameRules();

// The game's side: after each scene load, the rules of that scene; a problem stops the run
// (exit status 1) with its message.
void WatchSceneRules(engine::World& world);

} // namespace app
