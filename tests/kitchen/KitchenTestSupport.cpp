/*
 * Builds the world that the kitchen tests run in and clears it away again. The constructor resets
 * the shared statics, registers the types and plugs in a recording publisher, scripted input and a
 * scene loader that only notes build indices. A test then calls MakeGame, if it needs a game,
 * before MakeLevel, and moves time on with Step or StepSeconds. MakeLevel creates the interface,
 * action list and particle systems first and the driver last, because the driver refers to them.
 * What the code under test reports gathers in the publisher's calls and in the list of loads.
 */
#include "KitchenTestSupport.h"

#include "drav/HardData.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "kitchen/InputHandler.h"
#include "kitchen/KitchenTypes.h"
#include "knife/LevelDriverLink.h"
#include "shell/GamePause.h"
#include "shell/ShellTypes.h"

#include <fmt/format.h>

namespace kitchentest {

namespace {
// Statics and stored preferences outlive a fixture, so this runs at both ends of each test.
// Without it a level stored by one test would be read by the next.
void ResetShared() {
    GameManager::ResetForTests();
    LevelManager::ResetForTests();
    InputHandler::ResetForTests();
    GamePause::ResetForTests();
    LevelDriverLink::ResetForTests();
    engine::Services::Reset();
    engine::Prefs::Reset();
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    engine::Input::Reset();
}
} // namespace

void RecordingPublisher::Record(const char* name, const engine::LevelEvent& e) {
    // A missing score is written as "-", which keeps it apart from a score of 0.
    calls.push_back(fmt::format("{} {} {} {}", name, e.level, e.attempt,
                                e.score ? std::to_string(*e.score) : "-"));
}

KitchenTest::KitchenTest() {
    engine::Log::SetConsoleEnabled(false);
    ResetShared();
    RegisterShellTypes();
    RegisterKitchenTypes(); // after the reset: it plugs the level flow into the game manager
    // Answers ready from the first frame, since MakeGame gives the manager just one frame to boot.
    GameManager::sdkReady = [] { return true; };
    engine::Services::SetPublisherAnalytics(publisher);
    // The input gets a pointer to a member of the fixture. The destructor body resets the input
    // before that member is destroyed.
    engine::Input::SetSource(&script);
    world.AddHook(engine::FramePhase::Input,
                  [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
    std::vector<engine::SceneEntry> scenes;
    // Index 0 is the boot scene and 1 to 5 are the levels. Each name is its index as text, which
    // the loader below turns back into a number.
    for (int i = 0; i < 6; ++i)
        scenes.push_back({std::to_string(i), "scenes/" + std::to_string(i) + ".json"});
    world.SetBuildScenes(scenes);
    // Reports success without building anything, so the recorded index is what a test checks.
    world.SetSceneLoader([this](engine::World&, const engine::SceneEntry& scene, std::string&) {
        loads.push_back(std::stoi(scene.name));
        return true;
    });
}

KitchenTest::~KitchenTest() {
    ResetShared();
    engine::Log::SetConsoleEnabled(true);
}

void KitchenTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i)
        world.Step(seconds);
}

void KitchenTest::StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 1.9 s gives 114 frames even if the division comes
    // out slightly below. Less than half a frame gives no step at all.
    Step(static_cast<int>(seconds / FRAME + 0.5));
}

GameManager* KitchenTest::MakeGame(int level, int coins) {
    // The level and the balance are stored before the manager exists, so that it finds them when
    // it starts.
    engine::Prefs::SetInt("level", level);
    engine::Prefs::SetInt("coin", coins);
    auto* game = AddAuthored<GameManager>(world.CreateGameObject("Game"), [](GameManager& m) {
        m.numberOfLevel = 5;
        m.nonLevelScenes = 1;
    });
    Step();
    // Cleared after the boot frame, so a test can compare the whole list with just the reports of
    // its own level.
    loads.clear();
    publisher->calls.clear();
    return game;
}

namespace {

template <class T>
T* Element(const std::string& name, engine::Transform* parent, bool active = true) {
    // The active state is set before the component is added, so a component meant to start hidden
    // is never on an active object.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(active);
    return go->AddComponent<T>();
}

} // namespace

Level KitchenTest::MakeLevel(int entries) {
    Level level;
    // Stays null when no game was made; several tests run a level that way.
    level.game = GameManager::Instance.get();
    engine::Transform* canvas = world.CreateGameObject("Canvas")->transform();
    engine::Transform* badge = engine::GameObject::Create("Badge", canvas)->transform();
    auto* serial = Element<engine::Text>("Level Serial", badge);
    level.tutorial = Element<engine::Text>("Tutorial", canvas, false);
    level.completePanel = engine::GameObject::Create("Complete Panel", canvas);
    level.completePanel->SetActive(false);
    level.nextButton = Element<engine::Button>("Next", level.completePanel->transform());
    level.retryButton = Element<engine::Button>("Retry", canvas);
    auto* coinImage = Element<engine::Image>("Coin Icon", canvas);
    auto* shimmer = Element<engine::Image>("Shimmer", coinImage->transform());
    auto* coinText = Element<engine::Text>("Coins", canvas);

    level.ui = AddAuthored<UIManager>(world.CreateGameObject("UI"), [&](UIManager& ui) {
        ui.levelSerial_Text = serial;
        ui.levelHolderPos = {40.0f, -60.0f};
        ui.tutorial_Text = level.tutorial;
        ui.levelComplete_Panel = level.completePanel;
        ui.nextLevel_Button = level.nextButton;
        ui.retryLevel_Button = level.retryButton;
        ui.coin_Img = coinImage;
        ui.coinShimmer_Img = shimmer;
        ui.coin_Text = coinText;
    });
    level.actions =
        AddAuthored<ActionManager>(world.CreateGameObject("Actions"), [&](ActionManager& a) {
            // The entries are default ones, so an action ends only when a test or a script
            // completes it. The count must not be negative, as the cast would turn it into a huge
            // size.
            a.actionList.resize(static_cast<std::size_t>(entries));
        });
    engine::GameObject* confettiObject = world.CreateGameObject("Confetti");
    // Starts inactive, so a test that finds it active knows that the level switched it on.
    confettiObject->SetActive(false);
    level.confetti =
        AddAuthored<engine::ParticleSystem>(confettiObject, [](engine::ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
        });
    level.coinSparkle = AddAuthored<engine::ParticleSystem>(
        world.CreateGameObject("Coin Sparkle"),
        [](engine::ParticleSystem& p) { p.playOnAwake = false; });
    level.driver = AddAuthored<LevelManager>(world.CreateGameObject("Level"), [&](LevelManager& m) {
        m.actionManager = level.actions;
        m.uiManager = level.ui;
        m.confetti_PS = level.confetti;
        m.coinAddition_PS = level.coinSparkle;
    });
    return level;
}

} // namespace kitchentest
