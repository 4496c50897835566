// The level flow's types, action methods and game manager hooks.
#include "kitchen/KitchenTypes.h"

#include "kitchen/ActionManager.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Actions.h"
#include "kitchen/CamController.h"
#include "kitchen/Coin.h"
#include "kitchen/CompletionCard.h"
#include "kitchen/InputHandler.h"
#include "kitchen/Level1Actions.h"
#include "kitchen/Level2Actions.h"
#include "kitchen/Level3Actions.h"
#include "kitchen/Level4Actions.h"
#include "kitchen/Level5Actions.h"
#include "kitchen/LevelManager.h"
#include "kitchen/ScreenshotMoments.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"
#include "kitchen/Slicer.h"
#include "kitchen/MySDKManager.h"
#include "kitchen/Plate.h"
#include "kitchen/PlateZone.h"
#include "kitchen/SlicedPart.h"
#include "kitchen/Spawner.h"
#include "kitchen/StageView.h"
#include "kitchen/UIManager.h"
#include "knife/CameraAndToolController.h"
#include "shell/GameManager.h"

namespace {

// Binds the names an action list can call to the methods that carry them out. RegisterKitchenTypes
// runs this once it has gone through the component types, and each entry pairs a component type
// with a string. The string is separate from the C++ name, so renaming a method must leave its
// string as it is, odd spelling such as "ShowLeveFailedUI" included.
void RegisterActionMethods() {
    ActionMethods::Register<ActionManager>("ActionCompleted", &ActionManager::ActionCompleted);
    ActionMethods::Register<LevelManager>("HideTutorial", &LevelManager::HideTutorial);
    ActionMethods::Register<LevelManager>("LevelFailed", &LevelManager::LevelFailed);
    ActionMethods::Register<LevelManager>("GotoNextLevel", &LevelManager::GotoNextLevel);
    ActionMethods::Register<LevelManager>("RetryLevel", &LevelManager::RetryLevel);
    ActionMethods::Register<UIManager>("ShowLevelCompleteUI", &UIManager::ShowLevelCompleteUI);
    ActionMethods::Register<UIManager>("ShowLeveFailedUI", &UIManager::ShowLeveFailedUI);
    ActionMethods::Register<UIManager>("HideFruitVisual", &UIManager::HideFruitVisual);
    // ActivateInput and DeactivateInput are static, so a lambda accepts the handler instance that
    // a registered operation is called with and ignores it; the switch it sets is shared by all
    // handlers.
    ActionMethods::Register<InputHandler>("ActivateInput",
                                          [](InputHandler&) { InputHandler::ActivateInput(); });
    ActionMethods::Register<InputHandler>("DeactivateInput",
                                          [](InputHandler&) { InputHandler::DeactivateInput(); });
    // The knife rig's staging calls, for scenes that aim the rig from their action list.
    ActionMethods::Register<CameraAndToolController>("InitialInputCamSetup",
                                                     &CameraAndToolController::InitialInputCamSetup);
    ActionMethods::Register<CameraAndToolController>("SetFailRot", &CameraAndToolController::SetFailRot);
    // The five scripts reuse names such as "BringPlate", each registered under its own type, so
    // the type is part of what selects the method.
    Level1Actions::RegisterActions();
    Level2Actions::RegisterActions();
    Level3Actions::RegisterActions();
    Level4Actions::RegisterActions();
    Level5Actions::RegisterActions();
}

// Looks the level up on each call, because the hook stays set while level scenes come and go.
// Without a level or its uiManager the coin gain is simply not displayed.
void ShowCoinAdditionOnTheLevel(int current, int addition) {
    LevelManager* level = LevelManager::Instance.get();
    if (level && level->uiManager) level->uiManager->ShowCoinAddition(current, addition);
}

} // namespace

// A new component of the level flow needs its StaticType call here, and its callable methods need
// entries in RegisterActionMethods or in the script's own RegisterActions.
void RegisterKitchenTypes() {
    ActionManager::StaticType();
    Actions::StaticType();
    LevelManager::StaticType();
    ScreenshotMoments::StaticType();
    UIManager::StaticType();
    Coin::StaticType();
    CompletionCard::StaticType();
    CamController::StaticType();
    InputHandler::StaticType();
    Spawner::StaticType();
    Sliceable::StaticType();
    SliceableGroup::StaticType();
    Slicer::StaticType();
    StageView::StaticType();
    Level1Actions::StaticType();
    Level2Actions::StaticType();
    Level3Actions::StaticType();
    Level4Actions::StaticType();
    Level5Actions::StaticType();
    Plate::StaticType();
    PlateZone::StaticType();
    SlicedPart::StaticType();
    RegisterActionMethods();
    // Both hooks are assigned, not added to a list, so a repeated call leaves the same function in
    // each instead of making it run twice.
    GameManager::reportGameStart = &MySDKManager::InitializeOnStart;
    GameManager::showCoinAddition = &ShowCoinAdditionOnTheLevel;
}
