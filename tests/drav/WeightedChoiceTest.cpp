// The weighted pickers: plain draws, scaled and one-shot picks, the pseudo-random correction
// over its window, clustering, the arbitrator's history, and the keeper of templates.
#include "drav/ChanceKeeper.h"
#include "drav/ChancedList.h"
#include "drav/DravTypes.h"
#include "drav/PseudoChancedList.h"
#include "drav/PseudoRandomArbitrator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using DRAV::ChancedList;
using DRAV::PseudoChancedList;
using DRAV::PseudoRandomArbitrator;
using engine::LogType;

// Tests pickers that draw from weighted items through the engine's shared random generator, which
// SetUp seeds so that the statistical checks give the same result on each run. A plain list draws
// by its current weights, and a roll's multiplier can change the picked one. The pseudo-random
// list and the arbitrator also steer later draws by what was picked before, so their tests compare
// frequencies with those of independent draws. The error log shows when a draw found no item.
class WeightedChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        engine::Random::InitState(7);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    engine::LogCapture log;
};

TEST_F(WeightedChoiceTest, PlainPicksFollowTheWeights) {
    ChancedList<std::string> list;
    list.Add("one", 1.0f);
    list.Add("three", 3.0f);
    int first = 0;
    const int draws = 20000;
    // The multiplier -1 leaves the weights as they are, so the expected share stays at 1 / (1 + 3)
    // = 0.25. The tolerance is about five standard deviations for 20000 draws.
    for (int i = 0; i < draws; ++i) first += list.Roll(-1.0f) == "one";
    EXPECT_NEAR(double(first) / draws, 0.25, 0.015);
    EXPECT_FLOAT_EQ(list.GetChanceFor("three"), 3.0f);
}

TEST_F(WeightedChoiceTest, AZeroWeightIsNeverDrawnBehindAnotherItem) {
    ChancedList<int> list;
    // The zero weight sits between two positive ones, so its share of the range 0 to 3 is empty
    // and a draw should step over it.
    list.Add(1, 2.0f);
    list.Add(2, 0.0f);
    list.Add(3, 1.0f);
    for (int i = 0; i < 5000; ++i) EXPECT_NE(list.Roll(-1.0f), 2);
}

TEST_F(WeightedChoiceTest, RollWithZeroMultiplierRemovesThePickedWeight) {
    ChancedList<int> list;
    list.Add(10, 1.0f);
    list.Add(20, 1.0f);
    // The multiplier is applied to the weight that was picked: 1.0 * 0 = 0.
    const int picked = list.Roll(0.0f);
    EXPECT_FLOAT_EQ(list.GetChanceFor(picked), 0.0f);
    const int other = picked == 10 ? 20 : 10;
    if (picked == 20) { // not first: a draw never lands on it again
        for (int i = 0; i < 2000; ++i) EXPECT_EQ(list.Roll(-1.0f), other);
    }
}

TEST_F(WeightedChoiceTest, OneShotPicksEachItemOnceThenFallsThrough) {
    ChancedList<std::string> list;
    list.dummy = "none";
    list.Add("a", 1.0f);
    list.Add("b", 5.0f);
    const std::string first = list.RollOneShot();
    const std::string second = list.RollOneShot();
    EXPECT_NE(first, second);
    EXPECT_TRUE(list.IsEmpty());
    // Both items are used up, so the third roll returns the dummy and logs one error.
    EXPECT_EQ(list.RollOneShot(), "none");
    EXPECT_EQ(log.Count(LogType::Error, "Fallen Through!!"), 1);
}

TEST_F(WeightedChoiceTest, ResetChanceForAnUnknownItemChangesNothing) {
    ChancedList<int> list;
    list.Add(1, 1.0f);
    // An unknown item is reported and not added; the call for a known item then replaces its
    // weight.
    list.ResetChanceFor(2, 9.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Item not found"));
    list.ResetChanceFor(1, 4.0f);
    EXPECT_FLOAT_EQ(list.chances[0], 4.0f);
}

TEST_F(WeightedChoiceTest, TheFirstCorrectionUsesOneTwentiethOfTheStrength) {
    PseudoChancedList<int> list;
    list.Refresh(20, 1.0f);
    list.Add(0, 0.5f);
    list.Add(1, 0.5f);
    // The items equal their indices, so the pick also finds its own weight. With a window of 20
    // and strength 1, the picked weight drops by 0.5 / 20 = 0.025 and the other gains as much,
    // which keeps the sum at 1.
    const int p = list.Roll();
    EXPECT_NEAR(list.chances[std::size_t(p)], 0.475f, 1e-6f);
    EXPECT_NEAR(list.chances[std::size_t(1 - p)], 0.525f, 1e-6f);
}

TEST_F(WeightedChoiceTest, CorrectionKeepsWindowFrequenciesCloserThanIndependentDraws) {
    // Over windows of 20 picks, the share of item 0 (configured 0.5) spreads less than the
    // binomial spread of independent draws, sqrt(0.25 / 20) = 0.112.
    PseudoChancedList<int> list;
    list.Refresh(20, 1.0f);
    list.Add(0, 1.0f);
    list.Add(1, 1.0f);
    list.Normalize();
    double sumSq = 0.0;
    const int windows = 400;
    for (int w = 0; w < windows; ++w) {
        int zeros = 0;
        for (int i = 0; i < 20; ++i) zeros += list.Roll() == 0;
        // Squared distance from the expected share: 12 zeros in a window give (0.6 - 0.5)^2 =
        // 0.01. The root of the mean is the spread compared below.
        sumSq += std::pow(zeros / 20.0 - 0.5, 2);
    }
    EXPECT_LT(std::sqrt(sumSq / windows), 0.112 * 0.8);
    // After 8000 rolls the history still holds only one window of picks.
    EXPECT_EQ(list.pseudoList.size(), 20u);
}

TEST_F(WeightedChoiceTest, NegativeStrengthClustersOnTheLastPick) {
    PseudoChancedList<int> list;
    list.Refresh(10, -2.0f);
    list.Add(0, 0.5f);
    list.Add(1, 0.5f);
    // The first roll only gives the loop something to compare with; it is not counted.
    int repeats = 0, last = list.Roll();
    for (int i = 0; i < 2000; ++i) {
        const int p = list.Roll();
        repeats += p == last;
        last = p;
    }
    // The last pick weighs 2.5 against 0.5: it repeats about 5 times in 6.
    EXPECT_NEAR(repeats / 2000.0, 2.5 / 3.0, 0.04);
}

TEST_F(WeightedChoiceTest, ArbitratorFollowsBaseWeightsOverItsHistory) {
    PseudoRandomArbitrator arbitrator({{u'a', 0.2f}, {u'b', 0.8f}}, 2.0f);
    int a = 0;
    for (int i = 0; i < 1000; ++i) a += arbitrator.Arbitrate() == u'a';
    // The expected count is 1000 * 0.2 = 200. Independent draws would have a standard deviation of
    // about 12.6, so a tolerance of 15 relies on the correction by history.
    EXPECT_NEAR(a, 200, 15);
    EXPECT_FLOAT_EQ(arbitrator.totalOccurances, 1000.0f);
}

TEST_F(WeightedChoiceTest, ArbitratorWhoseWeightsFallShortCanFallThroughOnItsFirstCall) {
    int fell = 0;
    for (int i = 0; i < 200; ++i) {
        // Made anew on each round, because only the first call draws with the bare weights. They
        // add up to 0.5, so about half of the 200 rounds fall through to '?', each with one error.
        PseudoRandomArbitrator arbitrator({{u'a', 0.25f}, {u'b', 0.25f}}, 1.0f);
        fell += arbitrator.Arbitrate() == u'?';
    }
    EXPECT_GT(fell, 50);
    EXPECT_LT(fell, 150);
    EXPECT_EQ(log.Count(LogType::Error, "We are in trouble here!!"), fell);
}

TEST_F(WeightedChoiceTest, KeeperRollsItsTemplatesOnlyOnceInitialised) {
    DRAV::RegisterTypes();
    engine::World world;
    engine::GameObject* plum = engine::GameObject::Create("Plum");
    engine::GameObject* fig = engine::GameObject::Create("Fig");
    auto* keeper = engine::GameObject::Create("Keeper")->AddComponent<DRAV::ChanceKeeper>();
    // The null option has weight 0, so no roll below may return it. Init scales the weights to a
    // sum of 1: 3 / (3 + 1 + 0) = 0.75, hence about 300 plums in 400 rolls.
    keeper->options = {{plum, 3.0f}, {fig, 1.0f}, {nullptr, 0.0f}};
    EXPECT_EQ(keeper->Roll().get(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Chance Manager not initialized..."));
    keeper->Init();
    EXPECT_FLOAT_EQ(keeper->clist.chancesOriginal[0], 0.75f);
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) {
        engine::Ref<engine::GameObject> picked = keeper->Roll();
        ASSERT_NE(picked.get(), nullptr);
        ++seen[picked->name];
    }
    EXPECT_NEAR(seen["Plum"], 300, 25);
}

} // namespace
