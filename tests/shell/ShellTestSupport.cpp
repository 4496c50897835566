/*
 * Gives each test case built on ShellTest a clean start by resetting process-wide state before and
 * after it, since statics outlive the fixture's own world. The constructor then feeds the scripted
 * input into the Input phase of every frame and installs a scene loader that succeeds without
 * creating anything. Queued pointer events reach the components only when Step runs a frame.
 */
#include "ShellTestSupport.h"

#include "shell/MainGameManager.h"
#include "shell/PersistentItem.h"
#include "shell/ShellTypes.h"
#include "shell/SpecialBuildManager.h"
#include "shell/TriggerAreaDetector.h"

#include "drav/HardData.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace shelltest {

namespace {
void ResetShared() {
    SpecialBuildManager::ResetForTests();
    MainGameManager::ResetForTests();
    TriggerAreaDetector::ResetForTests();
    PersistentItem::ResetForTests();
    engine::Prefs::Reset();
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Application::Reset();
    engine::Assets::Reset();
}
} // namespace

ShellTest::ShellTest() {
    engine::Log::SetConsoleEnabled(false);
    RegisterShellTypes();
    ResetShared();
    engine::Input::SetSource(&script);
    world.AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
    world.SetBuildScenes({{"level", "scenes/level.json"}});
    world.SetSceneLoader([](engine::World&, const engine::SceneEntry&, std::string&) { return true; });
}

ShellTest::~ShellTest() {
    // Runs before the members are destroyed, so Input is reset while the script it was pointed at
    // still exists.
    ResetShared();
    engine::Log::SetConsoleEnabled(true);
}

void ShellTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) world.Step(seconds);
}

void ShellTest::LoadEmptyScene() {
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
}

void ShellTest::Pointer(engine::InputEventType type, engine::Vector2 position) {
    // Halfway into the next frame, so that the next poll delivers it.
    script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5, type, position));
}

} // namespace shelltest
