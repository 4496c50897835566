// The end-of-run summaries: their JSON, what a scene without a peel reports, what a game run
// reads of the game manager and the stored settings, and the file written whole or not at all.
#include "app/autoplay/RunSummary.h"

#include "shell/GameManager.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app::autoplay {
namespace {

namespace fs = std::filesystem;

// Checks the summaries of a single peel and of a whole game run from three sides: figures turned
// into JSON, figures gathered from a live world, and the file put on disk. The JSON tests fill
// summaries by hand and compare them with parsed literals, so key order and spacing do not matter.
// The collecting tests keep an engine::World alive around the call. The file tests work in a
// folder that the fixture makes empty before each test and removes after it.
class RunSummaryTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    // Clearing comes before creating because one test counts the entries, and a leftover would
    // spoil its count.
    RunSummaryTest() : folder(fs::temp_directory_path() / ("pp-summary-" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~RunSummaryTest() override { fs::remove_all(folder); }

    // A missing or cut-off file makes parse throw, so the test fails there instead of comparing
    // half a document.
    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }

    fs::path folder;
};

TEST_F(RunSummaryTest, TheJsonHoldsEveryFigureAndNullForNoFruit) {
    // 1.125 and 1.25 are exact in binary, so the floats equal the parsed doubles without a
    // tolerance.
    const RunSummary peeled{1.125f, 7, 5, 1.25f, 3100, "kiwi", true};
    EXPECT_EQ(ToJson(peeled), nlohmann::json::parse(R"({"progress": 1.125, "stripsThrown": 7, "stripsLanded": 5, "longestPeel": 1.25,
                                                        "frames": 3100, "fruit": "kiwi", "complete": true})"));
    // The key stays even without a fruit, as at() would throw on a missing one; only its value is
    // null.
    EXPECT_TRUE(ToJson(RunSummary{}).at("fruit").is_null());
}

TEST_F(RunSummaryTest, AProfiledRunAddsItsFrameTimesApartFromTheFigures) {
    engine::FrameProfile::Percentiles timing;
    // Expected as 0.061: times are rounded to three decimals, which leaves the other values here
    // as they are.
    timing.p50 = 0.0612344;
    timing.p95 = 0.1;
    timing.p99 = 0.95;
    timing.max = 33.25;
    timing.worstFrame = 417;
    const nlohmann::json expected = nlohmann::json::parse(
        R"({"p50": 0.061, "p95": 0.1, "p99": 0.95, "max": 33.25, "worstFrame": 417})");

    RunSummary peeled{1.0f, 2, 2, 0.5f, 600, "apple", true};
    // Taken before the timing is set, as the baseline for the comparison once "timing" is erased
    // again.
    nlohmann::json unprofiled = ToJson(peeled);
    EXPECT_FALSE(unprofiled.contains("timing"));
    peeled.timing = timing;
    nlohmann::json profiled = ToJson(peeled);
    EXPECT_EQ(profiled.at("timing"), expected);
    profiled.erase("timing");
    EXPECT_EQ(profiled, unprofiled) << "the timing changes nothing else";

    GameSummary game{{}, 2, 1000, 900};
    EXPECT_FALSE(ToJson(game).contains("timing"));
    game.timing = timing;
    EXPECT_EQ(ToJson(game).at("timing"), expected);
}

TEST_F(RunSummaryTest, ASceneWithoutAPeelReportsNothingDone) {
    // CollectRunSummary is handed only the frame count, so the scene it looks at is that of the
    // world alive here.
    engine::World world;
    const RunSummary summary = CollectRunSummary(42);
    EXPECT_EQ(summary.frames, 42);
    EXPECT_EQ(summary.progress, 0.0f);
    EXPECT_EQ(summary.stripsThrown, 0);
    EXPECT_EQ(summary.longestPeel, 0.0f);
    EXPECT_EQ(summary.fruit, "");
    EXPECT_FALSE(summary.complete);
}

TEST_F(RunSummaryTest, TheGameJsonListsTheLevelsWithThePeelTimeToTheHundredth) {
    // 9.2049 becomes 9.2, and 46.075, which as a float lies just above the half, becomes 46.08. A
    // negative time stands for none and becomes null, while an empty action list stays an empty
    // array.
    const GameSummary game{{{1, 3, 9.2049f, 0, {"CutCarrotFull", "BringPlate"}, 2, 41, 1000},
                            {2, 1, 46.075f, 20, {}, 0, 0, 0},
                            {3, 2, -1.0f, 20, {}, 0, 0, 0}},
                           4, 20, 9000};
    EXPECT_EQ(ToJson(game), nlohmann::json::parse(R"({"levels": [
        {"level": 1, "stars": 3, "peelSeconds": 9.2, "coins": 0, "actions": ["CutCarrotFull", "BringPlate"],
         "zonesFilled": 2, "slicesLanded": 41, "coinsPaid": 1000},
        {"level": 2, "stars": 1, "peelSeconds": 46.08, "coins": 20, "actions": [], "zonesFilled": 0,
         "slicesLanded": 0, "coinsPaid": 0},
        {"level": 3, "stars": 2, "peelSeconds": null, "coins": 20, "actions": [], "zonesFilled": 0,
         "slicesLanded": 0, "coinsPaid": 0}],
        "storedLevel": 4, "coins": 20, "frames": 9000})"));
    EXPECT_EQ(ToJson(GameSummary{}), nlohmann::json::parse(
                                         R"({"levels": [], "storedLevel": null, "coins": null, "frames": 0})"));
}

TEST_F(RunSummaryTest, AGameRunReadsTheStoredLevelAndTheBalanceOfTheGameManager) {
    engine::Prefs::Reset();
    LevelTally tally;
    tally.Observe(LevelView{2, 2, true, 3, 10.0f, 5, std::nullopt, {}, 0, 0, 0}, 1.0);
    {
        // The inner scope ends the world before the manager's static state is reset below.
        engine::World world;
        const GameSummary none = CollectGameSummary(tally, 10);
        EXPECT_EQ(none.levels, tally.levels());
        EXPECT_FALSE(none.storedLevel); // a level scene on its own stores nothing
        EXPECT_FALSE(none.coins);

        engine::Prefs::SetInt("lvl", 6);
        GameManager* game = world.CreateGameObject("game")->AddComponent<GameManager>();
        // LEVEL holds the name of the settings key, not a level: the 6 stored under "lvl" is what
        // comes back.
        game->LEVEL = "lvl";
        game->coinAmount = 35;
        const GameSummary summary = CollectGameSummary(tally, 10);
        EXPECT_EQ(summary.storedLevel, 6);
        EXPECT_EQ(summary.coins, 35);
        EXPECT_EQ(summary.frames, 10);
        // With the manager still there but its key gone, the stored level is empty rather than
        // zero.
        engine::Prefs::DeleteKey("lvl");
        EXPECT_FALSE(CollectGameSummary(tally, 10).storedLevel);
    }
    GameManager::ResetForTests();
    engine::Prefs::Reset();
}

TEST_F(RunSummaryTest, WritesTheFileWholeAndReplacesAnOldOne) {
    const fs::path file = folder / "S.json";
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // the summary is written.
    std::ofstream(file) << "old";
    std::string error;
    ASSERT_TRUE(WriteSummaryFile(file, {0.5f, 2, 1, 0.3f, 60, "apple", false}, error)) << error;
    EXPECT_EQ(Read(file).at("frames"), 60);
    EXPECT_EQ(Read(file).at("fruit"), "apple");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // no temporary left
}

TEST_F(RunSummaryTest, AnUnwritablePlaceIsAnErrorNamingItAndLeavesNoFile) {
    // The parent folder does not exist, and the writer must report that rather than create it.
    const fs::path file = folder / "missing" / "S.json";
    std::string error;
    EXPECT_FALSE(WriteSummaryFile(file, RunSummary{}, error));
    EXPECT_NE(error.find((folder / "missing").string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
} // namespace app::autoplay
