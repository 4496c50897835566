// GameLevelManager: a self-contained progression keeper with an unlock record, 0-based level
// indices persisted as "CURRENT_LEVEL_INDEX" and "LAST_UNLOCKED_INDEX". Its operations are
// public for authored interface events; the level flow does not use it, and with one scene
// allowed every load goes to build index 0. One manager survives scene loads; a later
// duplicate destroys its own object. Main thread only.
#pragma once

#include "drav/HardData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

class GameLevelManager : public engine::Component {
    PP_COMPONENT(GameLevelManager, engine::Component)

    // Made at creation ("CURRENT_LEVEL_INDEX", 0) and ("LAST_UNLOCKED_INDEX", 0).
    std::optional<DRAV::HardData<std::int32_t>> currentLevelIndex;
    std::optional<DRAV::HardData<std::int32_t>> lastUnlockedIndex;

    static constexpr int MAX_SCENE_COUNT = 1;

    static inline engine::Ref<GameLevelManager> Instance;
    // Raised after a load with the 1-based level number.
    static inline engine::Event<int> onLevelLoaded;

    int LevelNumberCurrent() const { return *currentLevelIndex + 1; }
    int LevelNumberLatest() const { return *lastUnlockedIndex + 1; }

    // Unlocks the next level only while the current one is the latest unlocked.
    void UnlockNextLevel();
    // Moves to the next level and loads it. Without forceUnlock the next level must already be
    // unlocked; otherwise an error is logged and nothing changes.
    void LoadNext(bool forceUnlock);
    void LoadCurrent();
    void LoadLatest();
    // Makes `index` current (stored) and loads its scene.
    void LoadLevelOnIndex(int index);
    // The build index of a level index: every index maps to 0 (one scene allowed), logged as
    // an error at each call.
    virtual int GetBuildIndexForLevelIndex(int levelIndex);

    void Awake() override;

    // Tests only: no instance, no subscribers.
    static void ResetForTests();

protected:
    // Called at the end of creation; for variants.
    virtual void OnAwake() {}
};
