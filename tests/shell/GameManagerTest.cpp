// The surviving game manager: the scene of a level number, what a fresh or a returning
// install starts with, the wait for the SDK layer, level and coin storage, and duplicates.
#include "ProgressionTest.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/platform/FrameGate.h"
#include "engine/prefs/Prefs.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace shelltest {
namespace {

// Follows GameManager from creation to the first scene load and on to saving levels and coins.
// Authored holds the values a scene would give the component, and MakeManager applies them before
// the manager's creation steps use them. Stored progress must be in Prefs by then too, because
// level and balance are read at creation; the first load comes in a later Step, once sdkReady
// answers true. Tests swap the static hooks for lambdas to watch or delay these steps, and read
// the requested scenes from loads.
struct Authored {
    int numberOfLevel = 5;
    int nonLevelScenes = 1;
    int startingCoin = 250;
    bool customLevel = false;
    int currentLevel = 1;
};

class GameManagerTest : public ProgressionTest {
protected:
    // Without a hook the manager waits for the SDK bootstrap, which these tests do not run.
    GameManagerTest() {
        GameManager::sdkReady = [] { return true; };
    }

    // Designated initialisers change only the named values: {.startingCoin = 100} still means five
    // levels and one other scene.
    GameManager* MakeManager(Authored a = {}) {
        return AddAuthored<GameManager>(world.CreateGameObject("Game"), [&](GameManager& m) {
            m.numberOfLevel = a.numberOfLevel;
            m.nonLevelScenes = a.nonLevelScenes;
            m.startingCoin = a.startingCoin;
            m.customLevel = a.customLevel;
            m.currentLevel = a.currentLevel;
            // The fresh-install test reads this number back as the application's target frame
            // rate.
            m.targetFPS = 45;
        });
    }
};

// The rows below are bare numbers, so the field order matters; scene is the expected result.
struct SceneCase {
    int currentLevel, numberOfLevel, nonLevelScenes, scene;
};

TEST_F(GameManagerTest, SceneToLoadCyclesThroughTheLevelScenes) {
    // The rows fit (currentLevel - 1) % numberOfLevel + nonLevelScenes. Level 12 of 5 with one
    // other scene gives 11 % 5 + 1 = 2; level -1 gives -2 % 5 + 1 = -1.
    const SceneCase cases[] = {
        {1, 5, 1, 1},
        {5, 5, 1, 5},
        {6, 5, 1, 1},
        {12, 5, 1, 2},
        {7, 3, 2, 2},
        {4, 1, 0, 0},
        // The remainder takes the dividend's sign: levels below 1 map below nonLevelScenes.
        {0, 5, 1, 0},
        {-1, 5, 1, -1},
        {-4, 5, 1, 1},
        {-5, 5, 1, 0},
    };
    // One manager serves every row, since SceneToLoad works from the fields as they are at the
    // call.
    GameManager* m = MakeManager({.customLevel = true});
    for (const SceneCase& c : cases) {
        m->currentLevel = c.currentLevel;
        m->numberOfLevel = c.numberOfLevel;
        m->nonLevelScenes = c.nonLevelScenes;
        EXPECT_EQ(m->SceneToLoad(), c.scene)
            << "level " << c.currentLevel << " of " << c.numberOfLevel << " + " << c.nonLevelScenes;
    }
}

TEST_F(GameManagerTest, NoLevelScenesIsReportedInsteadOfDividingByZero) {
    GameManager* m = MakeManager({.numberOfLevel = 0, .customLevel = true, .currentLevel = 3});
    // With no level scenes to cycle through, even level 3 gives the first scene after the one
    // non-level scene.
    EXPECT_EQ(m->SceneToLoad(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "numberOfLevel must be at least 1"));
}

TEST_F(GameManagerTest,
       AFreshInstallStartsAtLevelOneWithTheStartingCoinsAndLoadsTheFirstLevelScene) {
    int reports = 0;
    // The log is checked inside the hook, at the moment of the report; a check after Step could
    // not show which came first.
    GameManager::reportGameStart = [&] {
        EXPECT_TRUE(log.Contains(engine::LogType::Info, "Game Started"))
            << "reported after the start line";
        ++reports;
    };
    GameManager* m = MakeManager({.startingCoin = 250});
    EXPECT_EQ(m->currentLevel, 1);
    EXPECT_EQ(m->coinAmount, 250);
    EXPECT_FALSE(engine::Prefs::HasKey("coin")) << "reading the balance writes nothing";
    EXPECT_FALSE(engine::Prefs::HasKey("level"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 45);

    Step();
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(GameManager::Instance.get(), m) << "the manager survives the load";
    Step(3);
    EXPECT_EQ(loads.size(), 1u) << "the start runs once";
}

// Level 6 passes the end of the five level scenes: (6 - 1) % 5 + 1 = 1. Only the scene wraps; the
// level number stays 6.
TEST_F(GameManagerTest, AReturningPlayerContinuesFromTheStoredLevelAndBalance) {
    engine::Prefs::SetInt("level", 6);
    engine::Prefs::SetInt("coin", 4000);
    GameManager* m = MakeManager();
    EXPECT_EQ(m->currentLevel, 6);
    EXPECT_EQ(m->CurrentLevel(), 6);
    EXPECT_EQ(m->coinAmount, 4000);
    Step();
    EXPECT_EQ(loads, std::vector<int>{1}) << "level 6 of 5 is the first level scene again";
}

TEST_F(GameManagerTest, ACustomLevelIgnoresTheStoredOneButItsCompletionIsStored) {
    engine::Prefs::SetInt("level", 9);
    // The field holds the authored 3 while GetCurrentLevel still reads the stored 9. IncreaseLevel
    // counts from the field, so 4 replaces 9 in Prefs.
    GameManager* m = MakeManager({.customLevel = true, .currentLevel = 3});
    EXPECT_EQ(m->currentLevel, 3);
    EXPECT_EQ(m->GetCurrentLevel(), 9);
    m->IncreaseLevel();
    EXPECT_EQ(m->currentLevel, 4);
    EXPECT_EQ(engine::Prefs::GetInt("level"), 4);
    EXPECT_EQ(m->SceneToLoad(), 4);
}

TEST_F(GameManagerTest, TheFirstLevelWaitsForTheSdkLayerHoweverLongItTakes) {
    bool ready = false;
    // Replaces the fixture's hook, which answers true, before the manager exists. The lambda
    // captures ready by reference, so setting it later is enough to let the start go on.
    GameManager::sdkReady = [&] { return ready; };
    int reports = 0;
    GameManager::reportGameStart = [&] { ++reports; };
    MakeManager();

    Step(60 * 60); // a minute of frames
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(log.Contains(engine::LogType::Info, "Game Started"));
    EXPECT_EQ(reports, 0);

    ready = true;
    // A single frame after the hook turns true is enough for the load, the log line and the
    // report.
    Step();
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_EQ(log.Count(engine::LogType::Info, "Game Started"), 1);
    EXPECT_EQ(reports, 1);
}

// Headless: the manager asks the loop to hold once, between two frames of the splash, until
// the first level's preload is done; the frames run are the same however long that takes.
TEST_F(GameManagerTest, TheHeadlessLoopHoldsOnceForTheFirstLevelsPreload) {
    MakeManager();
    engine::FrameGate& gate = world.GetService<engine::FrameGate>();
    // The test calls the gate itself, as the loop would between frames. It has to come before
    // Step, so that the preload is finished by the time the first scene is asked for.
    EXPECT_TRUE(gate.Pass());
    EXPECT_EQ(engine::Assets::PreloadsPending(), 0u) << "not held until the preload was done";
    Step();
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(GameManagerTest, WithoutAReadinessHookTheSdkBootstrapDecides) {
    // Clears the hook set by the fixture's constructor, so the manager has to ask the bootstrap
    // itself.
    GameManager::sdkReady = nullptr;
    MakeManager();
    Step(30);
    EXPECT_TRUE(loads.empty()) << "the bootstrap has not run, so it is not ready";
}

TEST_F(GameManagerTest, AddCoinShowsTheGainFromTheOldBalanceThenStoresTheNewOne) {
    // Each pair is the balance before the gain and the gain itself, so 100 and 1000 are shown
    // while the new balance is 1100.
    std::vector<std::pair<int, int>> shown;
    GameManager::showCoinAddition = [&](int current, int addition) {
        shown.emplace_back(current, addition);
        EXPECT_FALSE(engine::Prefs::HasKey("coin")) << "shown before it is stored";
    };
    GameManager* m = MakeManager({.startingCoin = 100});
    m->AddCoin(1000);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{100, 1000}}));
    EXPECT_EQ(m->coinAmount, 1100);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 1100);

    // Besides covering the case without a hook, this keeps the lambda's check from running again,
    // now that "coin" is stored.
    GameManager::showCoinAddition = nullptr;
    m->AddCoin(5);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 1105)
        << "without a level interface the gain is still stored";
}

// A stored entry the game cannot use is corrupt: a warning names key and value, and the
// initial value stands in. The counts stop at the top of their range.
TEST_F(GameManagerTest, UnusableStoredProgressFallsBackWithAWarning) {
    // The level and coins are the expected results, and warning is a piece of text to find in the
    // log. A float is refused even when it is a whole number such as 3.
    struct Case {
        const char* what;
        std::function<void()> store;
        int level, coins;
        const char* warning;
    };
    const Case cases[] = {
        {"level 0", [] { engine::Prefs::SetInt("level", 0); }, 1, 250, R"("level" is 0, not a level number; using 1)"},
        {"level -7", [] { engine::Prefs::SetInt("level", -7); }, 1, 250, R"("level" is -7)"},
        {"level as text", [] { engine::Prefs::SetString("level", "two"); }, 1, 250, R"("level" is "two" (a text))"},
        {"level as float", [] { engine::Prefs::SetFloat("level", 3.0f); }, 1, 250, R"("level" is 3 (a float))"},
        {"coin -5", [] { engine::Prefs::SetInt("coin", -5); }, 1, 250, R"("coin" is -5, not a coin balance; using 250)"},
    };
    for (const Case& c : cases) {
        engine::Prefs::Reset();
        // Clearing Instance keeps the next manager from being taken for a duplicate. The bad entry
        // is stored after the reset and before creation, when it is read.
        GameManager::Instance = nullptr;
        c.store();
        GameManager* m = MakeManager();
        EXPECT_EQ(m->currentLevel, c.level) << c.what;
        EXPECT_EQ(m->coinAmount, c.coins) << c.what;
        // The loop does not clear the log, so each expected text must fit its own case alone.
        EXPECT_EQ(log.Count(engine::LogType::Warning, c.warning), 1) << c.what;
        engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(GameManagerTest, TheLevelAndTheBalanceStopAtTheTopOfTheirRange) {
    engine::Prefs::SetInt("level", std::numeric_limits<std::int32_t>::max());
    engine::Prefs::SetInt("coin", std::numeric_limits<std::int32_t>::max() - 10);
    GameManager* m = MakeManager();
    m->IncreaseLevel();
    EXPECT_EQ(m->currentLevel, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(engine::Prefs::GetInt("level"), std::numeric_limits<std::int32_t>::max());
    // The largest level still maps to a level scene: 2147483646 % 5 + 1 = 2.
    EXPECT_GE(m->SceneToLoad(), 1);
    m->AddCoin(1000);
    EXPECT_EQ(m->coinAmount, std::numeric_limits<std::int32_t>::max());
    // The balance is at the maximum here, so adding the minimum gives 2147483647 - 2147483648 =
    // -1, which is raised to 0.
    m->AddCoin(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(m->coinAmount, 0) << "never below zero";
}

TEST_F(GameManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsState) {
    GameManager* first = MakeManager({.customLevel = true, .currentLevel = 4});
    Step();
    first->IncreaseLevel();

    engine::GameObject* again = world.CreateGameObject("Game again");
    // Taken before AddComponent, because the raw pointer must not be used once the duplicate has
    // destroyed its object.
    engine::Ref<engine::GameObject> againRef(again);
    again->AddComponent<GameManager>();
    EXPECT_FALSE(againRef);
    EXPECT_EQ(GameManager::Instance.get(), first);
    // Level 4 went up to 5 before the duplicate appeared, so a 5 here shows that the first
    // manager's progress was left alone.
    EXPECT_EQ(first->currentLevel, 5);
    Step(2);
    EXPECT_EQ(loads.size(), 1u) << "the duplicate does not start the game again";
}

} // namespace
} // namespace shelltest
