// The main game manager: frame-rate request, published quick settings, rating switch.
#include "shell/MainGameManager.h"

#include "shell/InLevelCanvasManager.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"

PP_DEFINE_TYPE(MainGameManager)

void MainGameManager::Reflect(engine::TypeBuilder<MainGameManager>& t) {
    t.Field<&MainGameManager::levelCanvas>("levelCanvas").Field<&MainGameManager::settingsRef>("settingsRef");
}

// The reference points into the published asset or the static defaults. Publishing other settings
// may free the old asset, so call this again rather than keep the reference.
const QuickSettings& MainGameManager::Settings() {
    static const QuickSettings DEFAULTS;
    return settings ? *settings : DEFAULTS;
}

void MainGameManager::Awake() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    instance = this;
    // Assigned even when settingsRef is null: a manager without settings replaces those of an
    // earlier one, and Settings() returns the defaults again. The shared pointer keeps the asset
    // alive after this manager is gone.
    settings = settingsRef;
    firstBootTime_ = engine::Time::time();
    ratingShown.emplace("RATING_ASKED", false);
}

void MainGameManager::DisableObjects(const std::vector<engine::GameObject*>& gameObjects) {
    // Null entries are skipped, so lists with gaps are fine.
    for (engine::GameObject* go : gameObjects)
        if (go) go->SetActive(false);
}

void MainGameManager::EnableObjects(const std::vector<engine::GameObject*>& gameObjects) {
    for (engine::GameObject* go : gameObjects)
        if (go) go->SetActive(true);
}

void MainGameManager::ShowStartPrompts(int, int) {}
void MainGameManager::TryReviewRequestWindow_IOS(int, const std::string&) {}
void MainGameManager::TryPushRequest(int) {}

void MainGameManager::ResetForTests() {
    settings.reset();
    instance = nullptr;
    lastLoadedLevelResource = nullptr;
    firstBootTime_ = 0.0f;
}
