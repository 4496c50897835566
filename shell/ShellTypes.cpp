// The list of the shell's component types and asset kinds.
#include "shell/ShellTypes.h"

#include "shell/GameLevelManager.h"
#include "shell/GameManager.h"
#include "shell/GameStateManager.h"
#include "shell/InLevelCanvasManager.h"
#include "shell/InterfaceClicks.h"
#include "shell/LevelSpecificData.h"
#include "shell/MainGameManager.h"
#include "shell/OverlapDetection.h"
#include "shell/PersistentItem.h"
#include "shell/QuickSettings.h"
#include "shell/ScrollRepeater.h"
#include "shell/SettingsPanel.h"
#include "shell/SpecialBuildManager.h"
#include "shell/TriggerAreaDetector.h"
#include "shell/TutorialHand.h"

// Each StaticType() result is dropped, so the calls are made for their side effect of bringing the
// type into being. A component added to the shell needs its include above and its own call here,
// or content could not name it.
void RegisterShellTypes() {
    SpecialBuildManager::StaticType();
    MainGameManager::StaticType();
    TriggerAreaDetector::StaticType();
    TutorialHand::StaticType();
    InLevelCanvasManager::StaticType();
    OverlapDetection::StaticType();
    PersistentItem::StaticType();
    ScrollRepeater::StaticType();
    LevelSpecificData::StaticType();
    GameManager::StaticType();
    GameLevelManager::StaticType();
    GameStateManager::StaticType();
    SettingsPanel::StaticType();
    InterfaceClicks::StaticType();
    // The quick settings are an asset kind, not a component, so they register through their own
    // function.
    QuickSettings::RegisterAssetKind();
}
