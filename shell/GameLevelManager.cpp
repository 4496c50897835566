// The unlock-record progression keeper.
#include "shell/GameLevelManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

PP_DEFINE_TYPE(GameLevelManager)

void GameLevelManager::Awake() {
    // A duplicate returns before its records are emplaced, so its optionals stay empty and OnAwake
    // does not run.
    if (Instance && Instance.get() != this) {
        engine::DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
    engine::Log::Info("GameLevelManager: instance set on {0}", name());
    engine::DontDestroyOnLoad(gameObject());
    // The other methods dereference these optionals unchecked, so none of them may be called
    // before this point.
    currentLevelIndex.emplace("CURRENT_LEVEL_INDEX", 0);
    lastUnlockedIndex.emplace("LAST_UNLOCKED_INDEX", 0);
    OnAwake();
}

void GameLevelManager::UnlockNextLevel() {
    // With current 2 and last unlocked 2 the record becomes 3; replaying level index 1 then leaves
    // it at 3.
    if (*lastUnlockedIndex == *currentLevelIndex)
        lastUnlockedIndex->SetValue(*lastUnlockedIndex + 1);
}

void GameLevelManager::LoadNext(bool forceUnlock) {
    const int next = *currentLevelIndex + 1;
    if (forceUnlock) {
        currentLevelIndex->SetValue(next);
        if (*lastUnlockedIndex < next) lastUnlockedIndex->SetValue(*lastUnlockedIndex + 1);
    } else {
        // This check comes before any write, so a refused call keeps the current index.
        if (*lastUnlockedIndex < next) {
            engine::Log::Error("Next level unlock not recorded. try forceUnlock=true if you dont "
                               "plan to unlock manually ");
            return;
        }
        currentLevelIndex->SetValue(next);
    }
    LoadLevelOnIndex(*currentLevelIndex);
}

void GameLevelManager::LoadCurrent() {
    LoadLevelOnIndex(*currentLevelIndex);
}

// Also makes the latest unlocked level the current one, because LoadLevelOnIndex stores the index
// it gets.
void GameLevelManager::LoadLatest() {
    LoadLevelOnIndex(*lastUnlockedIndex);
}

void GameLevelManager::LoadLevelOnIndex(int index) {
    currentLevelIndex->SetValue(index);
    engine::SceneManager::LoadScene(GetBuildIndexForLevelIndex(index));
    // For index 4 subscribers receive 5, while the mapping below gives build index 4 % 1 = 0.
    if (!onLevelLoaded.empty()) onLevelLoaded.Invoke(*currentLevelIndex + 1);
}

int GameLevelManager::GetBuildIndexForLevelIndex(int levelIndex) {
    engine::Log::Error("Max scene count is capped at {0}", MAX_SCENE_COUNT);
    // The remainder of a division by one: every index lands on the first scene.
    return levelIndex % MAX_SCENE_COUNT;
}

// Clears only the static members; the stored indices stay.
void GameLevelManager::ResetForTests() {
    Instance = nullptr;
    onLevelLoaded.Clear();
}
