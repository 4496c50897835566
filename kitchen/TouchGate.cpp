// The touch gate of the slicing and plating steps.
#include "kitchen/TouchGate.h"

#include "kitchen/InputHandler.h"
#include "kitchen/LevelManager.h"
#include "knife/LevelDriverLink.h"

bool TouchGate() {
    if (InputHandler::GetTouch()) {
        LevelDriverLink::HideTutorial();
        return true;
    }
    LevelDriverLink::ShowTutorial(LevelManager::sliceTutorialMessage);
    return false;
}
