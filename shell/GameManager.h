// GameManager: the object that survives every scene change and owns the player's progress,
// the level number and the coin balance, both plain entries of the stored settings. At start
// it waits for the SDK layer and for the first level's preload (at most 3 s: in a window frame
// by frame behind the splash, headless by holding the loop once at its creation), then loads the
// scene of the current level; the level driver advances the number and reloads through it.
// Level scenes repeat in a cycle after the last one while the number keeps counting. Main thread only.
//
// The shell sits below the level flow, so the two things it asks of it (the game-start report
// and the coin display) come through hooks that the level flow plugs in at start; unset, they
// do nothing, which is what a run without the level flow wants. Readiness has a hook too, so
// that tests can decide it; unset, it is the SDK bootstrap's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

class GameManager : public engine::Component {
    PP_COMPONENT(GameManager, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    std::int32_t targetFPS = -1;     // frame rate asked for at creation; -1: the platform's default
    bool customLevel = false;        // use the authored currentLevel instead of the stored one
    std::int32_t currentLevel = 1;   // the level number, 1 for the first level
    std::int32_t numberOfLevel = 1;  // level scenes in the build; at least 1
    std::int32_t nonLevelScenes = 1; // scenes before the first level scene in the build order
    std::string LEVEL = "level";     // stored-settings key of the level number
    std::string COIN_PrefKey = "coin"; // stored-settings key of the coin balance
    std::int32_t startingCoin = 0;     // balance of a fresh install
    std::int32_t coinAmount = 0;       // the balance; read at creation

    // The surviving manager (the first one created).
    static inline engine::Ref<GameManager> Instance;

    // -- Hooks (process-wide; ResetForTests clears them) --------------------------------------
    // Whether the SDK layer is ready; unset: TobrinSDK::Tobrin::IsReady.
    static inline std::function<bool()> sdkReady;
    // Reports the game start to the publisher's analytics (MySDKManager::InitializeOnStart);
    // RegisterKitchenTypes sets it.
    static inline std::function<void()> reportGameStart;
    // Shows a coin gain, from the balance before it, on the loaded level's interface;
    // RegisterKitchenTypes sets it.
    static inline std::function<void(int current, int addition)> showCoinAddition;

    int CurrentLevel() const { return currentLevel; }
    int NumberOfLevel() const { return numberOfLevel; }
    // Build index of the current level's scene: ((currentLevel - 1) mod numberOfLevel) +
    // nonLevelScenes, the remainder taking the sign of the dividend.
    int SceneToLoad() const;
    // Build index of the scene of the level after the current one (the same mapping).
    int NextSceneToLoad() const;
    // The stored level number, or 1 when none is stored or the stored entry is not a whole
    // number of at least 1 (a warning names the key and the value).
    int GetCurrentLevel() const;
    // Advances the level number by one (it stops at INT32_MAX) and hands it to the durable
    // writer at once, so that it is on disk before the level end is reported to anyone.
    void IncreaseLevel();
    // Shows the gain on the level interface (from the balance before it), then adds it to the
    // balance (kept from 0 to INT32_MAX) and hands it to the durable writer at once. A stored
    // balance that is negative or not a whole number is replaced by startingCoin with a warning.
    void AddCoin(int addition);

    void Awake() override;
    void Start() override;

    // Tests only: no instance, no hooks.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<GameManager>& t);

private:
    int SceneForLevel(std::int64_t level) const;
    engine::Routine StartGame();
    static bool SdkReady();
};
