// The test menu's entries.
#include "app/debug/TestMenuEntries.h"

#include "kitchen/LevelManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "shell/GameManager.h"
#include "tobrinsdk/GDPRMan.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"

namespace app {
namespace {

// Builds the label and action pairs the overlay turns into buttons, in the order they are pushed.
// Actions look up the game's singletons when pressed, not when the list is built, so one list
// serves every scene, and a missing singleton means a warning or no effect. Clearing takes two
// steps: the entry only opens the confirmation, and the overlay calls ClearStoredSettings once
// that is accepted.
constexpr int COIN_GIFT = 1000;

// Needs both objects, since the progress to write comes from the fruit's own target.
void CompletePeel() {
    MeshPeeler* peeler = MeshPeeler::instance.get();
    const PeelableController* fruit = PeelableController::instance.get();
    if (!peeler || !fruit) return engine::Log::Warning("Test menu: no peel in this scene");
    // The peel stage sees the whole skin gone at its next update and completes as a player's would.
    peeler->currentProgress = fruit->targetCount;
}

// Calls `f` only when a level manager exists, so callers get a reference they need not check.
template <class F>
void WithLevel(F&& f) {
    if (LevelManager* level = LevelManager::Instance.get())
        f(*level);
    else
        engine::Log::Warning("Test menu: not in a level");
}

} // namespace

std::vector<DebugOverlay::Entry> TestMenuEntries(bool withABPanel) {
    std::vector<DebugOverlay::Entry> entries;
    entries.push_back({"Consent dialog", [](DebugOverlay& o) {
                           o.ShowMenu(false);
                           TobrinSDK::GDPRMan::RequestGDPRFlow();
                       }});
    if (withABPanel) entries.push_back({"A/B settings", [](DebugOverlay& o) { o.OpenABPanel(); }});
    entries.push_back({"+1000 coins", [](DebugOverlay&) {
                           if (GameManager* game = GameManager::Instance.get()) game->AddCoin(COIN_GIFT);
                       }});
    entries.push_back({"Complete the peel", [](DebugOverlay& o) {
                           o.ShowMenu(false);
                           CompletePeel();
                       }});
    entries.push_back({"Skip to the next action", [](DebugOverlay& o) {
                           o.ShowMenu(false);
                           WithLevel([](LevelManager& l) { l.ActionCompleted(); });
                       }});
    entries.push_back({"Next level", [](DebugOverlay& o) {
                           o.ShowMenu(false);
                           // The level argument goes unused: WithLevel serves as a gate here, so
                           // the level counter does not go up outside a level. The increase comes
                           // before GotoNextLevel, which then runs with the new number in place.
                           WithLevel([](LevelManager&) {
                               if (GameManager* game = GameManager::Instance.get()) game->IncreaseLevel();
                           });
                           WithLevel([](LevelManager& l) { l.GotoNextLevel(); });
                       }});
    entries.push_back({"Restart level", [](DebugOverlay& o) {
                           o.ShowMenu(false);
                           WithLevel([](LevelManager& l) { l.RetryLevel(); });
                       }});
    entries.push_back({"Clear stored settings", [](DebugOverlay& o) { o.AskToClearSettings(); }});
    return entries;
}

void ClearStoredSettings() {
    engine::Prefs::DeleteAll();
    TobrinSDK::GDPRMan::ForgetChoices();
    GameManager* game = GameManager::Instance.get();
    // Without a game manager the stored values and consent are already gone, but no scene is
    // reloaded.
    if (!game) return;
    // The values in memory are reset before SceneToLoad is asked, so its answer cannot rest on the
    // old level.
    game->currentLevel = 1;
    game->coinAmount = game->startingCoin;
    engine::SceneManager::LoadScene(game->SceneToLoad());
    engine::Log::Info("Test menu: stored settings cleared");
}

} // namespace app
