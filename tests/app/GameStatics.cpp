/*
 * Puts the process-wide state of the game and the engine back to a fresh start by calling the
 * reset of each owner in turn. The peel's worker threads are joined first, since a worker still
 * running could touch statics that are being cleared. The game's statics follow, and the stored
 * settings, input, assets, layers and random source come last. The list is kept by hand, so new
 * static state that outlives a world needs its reset added here.
 */
#include "GameStatics.h"

#include "drav/HardData.h"
#include "drav/Pool.h"
#include "engine/content/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "kitchen/LevelManager.h"
#include "knife/CameraAndToolController.h"
#include "knife/LevelDriverLink.h"
#include "knife/PeelGameManager.h"
#include "knife/RotationSpeedManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelableController.h"
#include "shell/GameManager.h"
#include "shell/GamePause.h"
#include "shell/GameSettings.h"
#include "shell/GameSound.h"
#include "shell/MainGameManager.h"
#include "shell/TriggerAreaDetector.h"

namespace apptest {

void ResetGameStatics() {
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
    GameManager::ResetForTests();
    LevelManager::ResetForTests();
    GamePause::ResetForTests();
    GameSound::ResetForTests();
    GameSettings::ResetForTests();
    engine::Haptics::ResetForTests();
    DRAV::Pool::ResetForTests();
    engine::Prefs::Reset();
    // The registry's type is passed in as a template argument, so the engine's function can clear
    // a registry that the game side defines.
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    engine::Input::Reset();
    engine::Assets::Reset();
    engine::LayerMask::Reset();
    engine::Random::Reset();
}

} // namespace apptest
