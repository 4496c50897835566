// The level of the active scene as the bot and the level tally see it.
#include "app/autoplay/SceneLevel.h"

#include "app/autoplay/ButtonTap.h"

#include "kitchen/ActionManager.h"
#include "kitchen/Actions.h"
#include "kitchen/Plate.h"
#include "kitchen/LevelManager.h"
#include "kitchen/UIManager.h"
#include "knife/PeelGameManager.h"
#include "shell/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

namespace app::autoplay {

// Builds a new snapshot of the level on each call, starting from the level driver and adding what
// the peel manager, game manager, action manager and interface can tell. Without a driver there is
// no view at all; with one, a missing helper just leaves its fields at LevelView's defaults.
std::optional<LevelView> SceneLevel() {
    const LevelManager* driver = LevelManager::Instance.get();
    if (!driver) return std::nullopt;
    LevelView view;
    view.scene = engine::SceneManager::GetActiveScene().handle;
    view.level = LevelManager::CurrentLevel();
    view.ended = driver->levelEnd;
    if (const PeelGameManager* peel = PeelGameManager::instance.get()) {
        view.stars = peel->timingStars();
        view.peelSeconds = peel->levelCompletionTime;
    }
    if (const GameManager* game = GameManager::Instance.get()) view.coins = game->coinAmount;
    if (const ActionManager* actions = driver->actionManager.get()) {
        view.actions = actions->actionsRun;
        const Actions* script = actions->Script();
        // Folds a missing script and a missing plate into one null check.
        if (const Plate* plate = script ? script->plate.get() : nullptr) {
            view.zonesFilled = plate->zonesFilled();
            view.slicesLanded = plate->slicesLanded;
        }
    }
    view.coinsPaid = driver->coinsPaid;
    const UIManager* ui = driver->uiManager.get();
    const engine::GameObject* panel = ui ? ui->levelComplete_Panel.get() : nullptr;
    // Asks for the whole hierarchy, so a panel switched on under a hidden parent still gives no
    // button.
    if (panel && panel->activeInHierarchy()) {
        const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                                     static_cast<float>(engine::Screen::height())};
        // ui cannot be null here, since panel was reached through it.
        view.nextButton = TapPoint(ui->nextLevel_Button.get(), screen);
    }
    return view;
}

} // namespace app::autoplay
