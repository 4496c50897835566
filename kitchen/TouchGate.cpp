// The touch gate of the slicing and plating steps.
#include "kitchen/TouchGate.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "kitchen/InputHandler.h"
#include "kitchen/LevelManager.h"
#include "knife/LevelDriverLink.h"
#include "shell/GamePause.h"
#include "tobrinsdk/GDPRMan.h"

namespace {

// The board waits, prompt and all, while the settings panel pauses the game or the consent
// dialog is up, and a press that a button or switch took is that control's (holding the
// gear must not slice).
bool InterfaceHasThePointer() {
    if (GamePause::paused() || TobrinSDK::GDPRMan::isGDPR_flowActive()) return true;
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* handler = events ? events->pressHandler() : nullptr;
    return handler && handler->GetComponent<engine::Selectable>();
}

} // namespace

bool TouchGate() {
    if (InterfaceHasThePointer()) return false;
    if (InputHandler::GetTouch()) {
        LevelDriverLink::HideTutorial();
        return true;
    }
    LevelDriverLink::ShowTutorial(LevelManager::sliceTutorialMessage);
    return false;
}
