// MainGameManager: asks for the game's frame rate, publishes the quick settings (the debug
// switches) to the rest of the game and keeps the persisted "was the player asked for a
// rating" switch. It lives as long as its scene; what it publishes stays in force after it.
#pragma once

#include "shell/QuickSettings.h"

#include "drav/HardData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class InLevelCanvasManager;

class MainGameManager : public engine::Component {
    PP_COMPONENT(MainGameManager, engine::Component)

    engine::Ref<InLevelCanvasManager> levelCanvas; // authored; no step reads it
    std::shared_ptr<QuickSettings> settingsRef;    // the quick-settings asset to publish
    // Created at creation ("RATING_ASKED", false).
    std::optional<DRAV::HardData<bool>> ratingShown;

    static constexpr int TARGET_FRAME_RATE = 300;

    // The quick settings in force: settingsRef of the last manager created (null before one,
    // or when it had none).
    static inline std::shared_ptr<const QuickSettings> settings;
    static inline engine::Ref<MainGameManager> instance;
    static inline engine::Ref<engine::GameObject> lastLoadedLevelResource; // no step sets it

    // The switches in force, or all-off defaults when nothing has published any. The one
    // call the rest of the game makes: `MainGameManager::Settings().drawDebugRays`.
    static const QuickSettings& Settings();
    // Game time, in seconds, at which the last manager was created.
    static float firstBootTime() { return firstBootTime_; }

    void DisableObjects(const std::vector<engine::GameObject*>& gameObjects);
    void EnableObjects(const std::vector<engine::GameObject*>& gameObjects);

    // Hooks for the store and notification prompts of the platforms; they do nothing here.
    void ShowStartPrompts(int loadType, int cumlevelnum);
    void TryReviewRequestWindow_IOS(int lvNum, const std::string& debugMsg);
    void TryPushRequest(int cumulativeIndex);

    void Awake() override;

    // Tests only: nothing published, no instance, boot time 0.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<MainGameManager>& t);

private:
    static inline float firstBootTime_ = 0.0f;
};
