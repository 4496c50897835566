/*
 * Checks that scenes hold the components the game relies on, and reports each gap as one line of
 * text. The rules are two tables of type names that Missing compares with a flat list of objects.
 * CheckGameRules feeds them from scene files loaded into a scratch world, WatchSceneRules from the
 * running world after each load, so both give the same messages. Types are looked up by name, so
 * they must be registered beforehand.
 */
#include "app/GameRules.h"

#include "shell/GameManager.h"
#include "tobrinsdk/AppConfig.h"
#include "tobrinsdk/Tobrin.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/content/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <string_view>

namespace app {
namespace {

using engine::GameObject;

// One required component: `type` is the name looked up in the type registry, `role` only explains
// it in the message.
struct Need {
    std::string_view type;
    std::string_view role;
};

// A level without its driver never ends; without its action list or peel stage it never starts.
constexpr Need LEVEL_NEEDS[] = {
    {"LevelManager", "the level driver"},
    {"ActionManager", "the action list"},
    {"PeelGameManager", "the peel stage"},
};
constexpr Need BOOT_NEEDS[] = {{"GameManager", "the game manager, which starts the first level"}};

// True when an object holds the type or one derived from it. A name the registry does not know
// gives false, so an unregistered type is reported like a missing component.
bool HasComponent(const std::vector<GameObject*>& objects, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (!type) return false;
    for (const GameObject* go : objects)
        for (const auto& c : go->components())
            if (c->type().IsA(*type)) return true;
    return false;
}

// The table's length N is deduced from the array. It goes through the whole table instead of
// stopping at the first gap: a level scene with only a LevelManager yields two lines, one for
// ActionManager and one for PeelGameManager.
template <std::size_t N>
std::vector<std::string> Missing(const std::string& label, const char* what, const std::vector<GameObject*>& objects,
                                 const Need (&needs)[N]) {
    std::vector<std::string> problems;
    for (const Need& need : needs)
        if (!HasComponent(objects, need.type))
            problems.push_back(fmt::format("{}: {} has no {} ({})", label, what, need.type, need.role));
    return problems;
}

// Appends `go` and then its descendants, parent before child, without clearing `out`. The
// component checks look at single objects only, so a component on a child is found only through
// this list.
void Flatten(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->childCount(); ++i) Flatten(go->GetChild(i), out);
}

const GameManager* FindGameManager(const std::vector<GameObject*>& objects) {
    for (const GameObject* go : objects)
        if (const GameManager* m = go->GetComponent<GameManager>()) return m;
    return nullptr;
}

// Loads one scene file as dormant objects of a scratch scene; `objects` gets all of them.
bool LoadFlat(engine::World& world, const std::string& path, std::vector<GameObject*>& roots,
              std::vector<GameObject*>& objects) {
    std::string error;
    if (!engine::ContentFile::LoadObjects(world, path, engine::World::NO_SCENE + 1001, roots, error)) return false;
    for (GameObject* r : roots) Flatten(r, objects);
    return true;
}

// Checks the boot scene first, because its game manager tells which build indices are levels, then
// each of those. A scene that fails to load adds no line here.
void CheckScenes(std::vector<std::string>& problems) {
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    if (!engine::BuildSettings::LoadBuildList(scenes, error)) return; // the content check says why
    engine::World world;
    std::vector<GameObject*> roots, objects;
    if (!LoadFlat(world, scenes[0].path, roots, objects)) return;
    std::vector<std::string> found = BootSceneProblems(scenes[0].path, objects);
    problems.insert(problems.end(), found.begin(), found.end());
    LevelRange levels;
    // The numbers are copied out now: `m` points into the objects that the next line destroys.
    if (const GameManager* m = FindGameManager(objects)) levels = {m->nonLevelScenes, m->numberOfLevel};
    for (GameObject* r : roots) world.DestroyImmediate(r);
    // Without a game manager the range would be just the defaults of LevelRange, so no level is
    // checked on the strength of it.
    if (!found.empty()) return;

    // Index 0 is the boot scene, so levels start at 1 or later. With first 1 and count 3 the last
    // index is 3: a list of 4 scenes passes (1 + 3 = 4), one of 3 is reported as indices 1 to 3.
    if (levels.count < 1 || levels.first < 1 || levels.first + levels.count > int(scenes.size())) {
        problems.push_back(fmt::format("{}: GameManager: levels at build indices {} to {} (nonLevelScenes, "
                                       "numberOfLevel), but the build list has {} scenes",
                                       scenes[0].path, levels.first, levels.first + levels.count - 1,
                                       scenes.size()));
        return;
    }
    for (int i = levels.first; i < levels.first + levels.count; ++i) {
        // LoadFlat appends to `objects`; without the clearing, the next scene would be judged with
        // pointers to objects already destroyed.
        roots.clear();
        objects.clear();
        if (!LoadFlat(world, scenes[std::size_t(i)].path, roots, objects)) continue;
        found = LevelSceneProblems(scenes[std::size_t(i)].path, objects);
        problems.insert(problems.end(), found.begin(), found.end());
        for (GameObject* r : roots) world.DestroyImmediate(r);
    }
    engine::Assets::Reset();
}

// Two separate failures: the template does not load, or it loads but its root lacks the component.
// Only the root is asked, so a Tobrin on a child does not satisfy the rule.
void CheckSdkResource(std::vector<std::string>& problems) {
    const std::string path = fmt::format("resources/{}.json", TobrinSDK::Tobrin::RESOURCE_NAME);
    engine::World world;
    std::string error;
    const GameObject* root = engine::Assets::LoadTemplate(path, error);
    if (!root)
        problems.push_back(fmt::format("{} (the SDK layer cannot start without it)", error));
    else if (!root->GetComponent<TobrinSDK::Tobrin>())
        problems.push_back(fmt::format("{}: the root object has no TobrinSDK.Tobrin", path));
    engine::Assets::Reset();
}

} // namespace

std::vector<std::string> BootSceneProblems(const std::string& label, const std::vector<GameObject*>& objects) {
    return Missing(label, "the boot scene", objects, BOOT_NEEDS);
}

std::vector<std::string> LevelSceneProblems(const std::string& label, const std::vector<GameObject*>& objects) {
    return Missing(label, "the level scene", objects, LEVEL_NEEDS);
}

// The three checks do not depend on each other's outcome, so one call can report problems of all
// of them. The configuration is read for its problems alone; the value read is dropped.
std::vector<std::string> CheckGameRules() {
    std::vector<std::string> problems;
    CheckScenes(problems);
    CheckSdkResource(problems);
    TobrinSDK::AppConfig::Read(TobrinSDK::AppConfig::DefaultFile(), &problems);
    return problems;
}

// Has to be called before the first scene load, as RunGame does, or that load goes unchecked. The
// handler keeps a reference to the world whose event it is subscribed to.
void WatchSceneRules(engine::World& world) {
    world.sceneLoaded.Subscribe([&world](const engine::Scene& scene) {
        // A scene outside the build list has no rules, and its index could not be used for the
        // lookup below.
        if (scene.buildIndex < 0 || scene.buildIndex >= int(world.buildScenes().size())) return;
        const std::string& label = world.buildScenes()[std::size_t(scene.buildIndex)].path;
        const std::vector<GameObject*> objects = world.LiveObjects();
        std::vector<std::string> problems;
        if (scene.buildIndex == 0) {
            problems = BootSceneProblems(label, objects);
        } else if (const GameManager* m = GameManager::Instance.get()) {
            // With nonLevelScenes 1 and numberOfLevel 3, indices 1, 2 and 3 are levels and 4 is
            // not. When no game manager exists, as can happen in a run started past the boot
            // scene, the range is unknown and the scene is not checked.
            if (scene.buildIndex >= m->nonLevelScenes && scene.buildIndex < m->nonLevelScenes + m->numberOfLevel)
                problems = LevelSceneProblems(label, objects);
        }
        if (problems.empty()) return;
        // Every problem is logged before the quit is requested, so one run shows the full list.
        for (const std::string& p : problems) engine::Log::Error(p);
        world.RequestQuit(1);
    });
}

} // namespace app
