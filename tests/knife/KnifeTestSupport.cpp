/*
 * Gives each knife test a fresh world, cleared global state and scripted input. The constructor
 * registers the component types, resets what tests share and hooks input polling into the frame;
 * the destructor resets again. A test queues pointer or key events first and then calls Step,
 * whose frames poll the script and deliver them.
 */
#include "KnifeTestSupport.h"

#include "knife/CameraAndToolController.h"
#include "knife/KnifeTypes.h"
#include "knife/LevelDriverLink.h"
#include "knife/PeelGameManager.h"
#include "knife/RotationSpeedManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelableController.h"
#include "shell/MainGameManager.h"
#include "shell/ShellTypes.h"
#include "shell/TriggerAreaDetector.h"

#include "drav/HardData.h"
#include "drav/Pool.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"

namespace knifetest {

namespace {
// These statics outlive a test's world, so they are cleared both before and after each test.
void ResetShared() {
    PeelDrawThreader::ResetForTests(); // joins any mesh worker before the statics below go
    PeelBuilder::ResetStatics();
    MeshPeeler::ResetStatics();
    PeelableController::ResetStatics();
    LevelDriverLink::ResetForTests();
    PeelGameManager::ResetForTests();
    RotationSpeedManager::ResetForTests();
    CameraAndToolController::ResetForTests();
    MainGameManager::ResetForTests();
    TriggerAreaDetector::ResetForTests();
    DRAV::Pool::ResetForTests();
    engine::Prefs::Reset();
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::LayerMask::Reset();
    engine::Random::Reset();
}
} // namespace

KnifeTest::KnifeTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterShellTypes();
    RegisterKnifeTypes();
    ResetShared();
    // Set after ResetShared, because that resets the input as well.
    engine::Input::SetSource(&script);
    // Polling uses the same real-time clock that stamps the scripted events.
    world.AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
}

KnifeTest::~KnifeTest() {
    // The world and the script are members and still exist while this runs.
    ResetShared();
    engine::Log::SetConsoleEnabled(true);
}

void KnifeTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) world.Step(seconds);
}

// Events queued without a Step between them get the same time stamp.
void KnifeTest::Pointer(engine::InputEventType type, engine::Vector2 position) {
    // Halfway into the next frame, so that the next poll delivers it.
    script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5, type, position));
}

void KnifeTest::PressKey(engine::KeyCode key) {
    script.AddKeyPress(world.time().realtimeSinceStartup + FRAME * 0.5, key);
}

} // namespace knifetest
