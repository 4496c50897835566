// The unlock-record progression keeper: unlocking, loading next without and with forcing, the
// one-scene cap, the loaded event and duplicates.
#include "ProgressionTest.h"
#include "engine/prefs/Prefs.h"

namespace shelltest {
namespace {

// Drives GameLevelManager through its public calls and checks the level numbers it reports, the
// two indices it keeps in Prefs, the scenes it asks for and the event it raises. Indices count
// from 0 and level numbers from 1, so stored index 3 is level 4. Preferences have to be set before
// MakeManager, since the manager takes up its progress when it is created. Scene requests are read
// from loads after a Step.
class GameLevelManagerTest : public ProgressionTest {
protected:
    GameLevelManager* MakeManager() {
        return world.CreateGameObject("Levels")->AddComponent<GameLevelManager>();
    }
};

TEST_F(GameLevelManagerTest, AFreshInstallStartsAtIndexZeroWithBothKeysStored) {
    GameLevelManager* m = MakeManager();
    EXPECT_EQ(m->LevelNumberCurrent(), 1);
    EXPECT_EQ(m->LevelNumberLatest(), 1);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("CURRENT_LEVEL_INDEX", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("LAST_UNLOCKED_INDEX", -1), 0);
}

TEST_F(GameLevelManagerTest, LoadingNextWithoutAnUnlockIsRefusedAndChangesNothing) {
    GameLevelManager* m = MakeManager();
    int raised = 0;
    GameLevelManager::onLevelLoaded.Subscribe([&](int) { ++raised; });
    m->LoadNext(false);
    Step();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Next level unlock not recorded. try forceUnlock=true "
                                             "if you dont plan to unlock manually "));
    EXPECT_EQ(m->LevelNumberCurrent(), 1);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(raised, 0);
}

// Index 0 moves to 1, so the level number becomes 2. The event carries that number, not the index,
// while the scene asked for stays 0 because of the cap.
TEST_F(GameLevelManagerTest, ForcingMovesOnUnlocksAndLoadsTheOnlyScene) {
    GameLevelManager* m = MakeManager();
    std::vector<int> raised;
    GameLevelManager::onLevelLoaded.Subscribe([&](int level) { raised.push_back(level); });
    m->LoadNext(true);
    Step();
    EXPECT_EQ(m->LevelNumberCurrent(), 2);
    EXPECT_EQ(m->LevelNumberLatest(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("CURRENT_LEVEL_INDEX"), 1);
    EXPECT_EQ(loads, std::vector<int>{0});
    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_EQ(log.Count(engine::LogType::Error, "Max scene count is capped at 1"), 1);
}

TEST_F(GameLevelManagerTest, UnlockingWorksOnlyFromTheLatestLevel) {
    GameLevelManager* m = MakeManager();
    m->UnlockNextLevel();
    m->UnlockNextLevel(); // the current level is no longer the latest
    EXPECT_EQ(m->LevelNumberLatest(), 2);
    // Accepted without forcing, because the first unlock already recorded level 2.
    m->LoadNext(false);
    EXPECT_EQ(m->LevelNumberCurrent(), 2);
    // Going back to index 0 makes level 1 current again, so LoadLatest has a real move to make.
    m->LoadLevelOnIndex(0);
    m->LoadLatest();
    EXPECT_EQ(m->LevelNumberCurrent(), 2);
    EXPECT_EQ(m->GetBuildIndexForLevelIndex(7), 0);
}

TEST_F(GameLevelManagerTest, StoredIndicesSurviveAndADuplicateRemovesItself) {
    engine::Prefs::SetInt("CURRENT_LEVEL_INDEX", 3);
    engine::Prefs::SetInt("LAST_UNLOCKED_INDEX", 4);
    GameLevelManager* first = MakeManager();
    EXPECT_EQ(first->LevelNumberCurrent(), 4);
    EXPECT_EQ(first->LevelNumberLatest(), 5);

    // The Ref turns false once its object is destroyed. It is checked with no Step in between, so
    // the duplicate has to go during AddComponent itself.
    engine::Ref<engine::GameObject> again(world.CreateGameObject("Levels again"));
    again->AddComponent<GameLevelManager>();
    EXPECT_FALSE(again);
    EXPECT_EQ(GameLevelManager::Instance.get(), first);
}

} // namespace
} // namespace shelltest
