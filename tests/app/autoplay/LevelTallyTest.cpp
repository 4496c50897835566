// The level bookkeeping: a level counts once per scene load, under the number it was played
// as (the game raises the number as the level ends), with its stars and peel time from the
// frame it ended and the coin balance it left; scenes without a level driver count nothing;
// with a wanted number of levels the run is done a moment after the last one.
#include "app/autoplay/LevelTally.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::autoplay {
namespace {

constexpr double FRAME = 1.0 / 60.0;

LevelView Playing(int scene, int level, int coins = 0) {
    LevelView view;
    view.scene = scene;
    view.level = level;
    view.coins = coins;
    view.stars = 3;
    return view;
}

LevelView Ended(int scene, int levelNow, int stars, float peelSeconds, int coins = 0) {
    LevelView view = Playing(scene, levelNow, coins);
    view.ended = true;
    view.stars = stars;
    view.peelSeconds = peelSeconds;
    return view;
}

// Feeds one view per frame; the frames on which a level completed.
std::vector<int> Feed(LevelTally& tally, const std::vector<std::optional<LevelView>>& views) {
    std::vector<int> completions;
    for (std::size_t frame = 0; frame < views.size(); ++frame)
        if (tally.Observe(views[frame], static_cast<double>(frame) * FRAME)) completions.push_back(static_cast<int>(frame));
    return completions;
}

TEST(LevelTallyTest, CountsEachLevelOnceUnderTheNumberItWasPlayedAs) {
    LevelTally tally;
    const std::vector<int> completions =
        Feed(tally, {std::nullopt, Playing(2, 1), Playing(2, 1), Ended(2, 2, 2, 15.5f), Ended(2, 2, 2, 15.5f),
                     Playing(3, 2), Ended(3, 3, 1, 30.0f), Ended(3, 3, 1, 30.0f)});
    EXPECT_EQ(completions, (std::vector<int>{3, 6}));
    EXPECT_EQ(tally.levels(), (std::vector<LevelResult>{{1, 2, 15.5f, 0, {}, 0, 0, 0}, {2, 1, 30.0f, 0, {}, 0, 0, 0}}));
}

TEST(LevelTallyTest, TheSameLevelPlayedAgainInANewLoadCountsAgain) {
    // A retry reloads the level: a new scene with the same number.
    LevelTally tally;
    Feed(tally, {Playing(2, 4), Ended(2, 4, 1, 40.0f), Playing(3, 4), Ended(3, 4, 3, 9.0f)});
    EXPECT_EQ(tally.levels(), (std::vector<LevelResult>{{4, 1, 40.0f, 0, {}, 0, 0, 0}, {4, 3, 9.0f, 0, {}, 0, 0, 0}}));
}

TEST(LevelTallyTest, TheBalanceAfterALevelTakesInTheRewardsPaidAfterItsEnd) {
    LevelTally tally;
    Feed(tally, {Playing(2, 1, 10), Ended(2, 2, 3, 8.0f, 10), Ended(2, 2, 3, 8.0f, 25), Ended(2, 2, 3, 8.0f, 60),
                 std::nullopt, Playing(3, 2, 60), Playing(3, 2, 70)});
    ASSERT_EQ(tally.levels().size(), 1u);
    EXPECT_EQ(tally.levels()[0].coins, 60); // not the next level's coins
}

TEST(LevelTallyTest, ALevelFirstSeenEndedKeepsTheNumberItShows) {
    LevelTally tally;
    Feed(tally, {Ended(5, 7, 2, 20.0f)});
    EXPECT_EQ(tally.levels(), (std::vector<LevelResult>{{7, 2, 20.0f, 0, {}, 0, 0, 0}}));
}

TEST(LevelTallyTest, ScenesWithoutALevelDriverCountNothing) {
    LevelTally tally(1);
    Feed(tally, {std::nullopt, std::nullopt});
    EXPECT_FALSE(tally.sawLevel());
    EXPECT_TRUE(tally.levels().empty());
    EXPECT_FALSE(tally.Done(100.0));
    Feed(tally, {Playing(1, 1)});
    EXPECT_TRUE(tally.sawLevel());
}

TEST(LevelTallyTest, IsDoneOneSecondAfterTheLastWantedLevel) {
    LevelTally tally(2);
    EXPECT_TRUE(tally.Observe(Ended(2, 2, 3, 5.0f), 10.0));
    EXPECT_FALSE(tally.Done(100.0)); // one of two
    EXPECT_TRUE(tally.Observe(Ended(3, 3, 3, 5.0f), 20.0));
    EXPECT_FALSE(tally.Done(20.9));
    EXPECT_TRUE(tally.Done(21.0));
}

TEST(LevelTallyTest, WithoutAWantedNumberItIsNeverDone) {
    LevelTally tally;
    for (int scene = 1; scene <= 20; ++scene) tally.Observe(Ended(scene, scene + 1, 1, 30.0f), scene);
    EXPECT_EQ(tally.levels().size(), 20u);
    EXPECT_FALSE(tally.Done(1e9));
}

} // namespace
} // namespace app::autoplay
