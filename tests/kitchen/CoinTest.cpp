// The flying coin: its place on the starting circle, the landing when the progression curve
// reaches 1, the reward paid once per level, and the icon pulse that a busy icon skips.
#include "kitchen/Coin.h"

#include "KitchenTestSupport.h"
#include "engine/math/VectorOps.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"

namespace kitchentest {
namespace {

// Every coin made here flies for half a second, which is 30 frames of 1/60 s. The frame counts in
// the tests below are chosen around that number.
class CoinTest : public KitchenTest {
protected:
    // The default curve reaches 1 at the end of the flight, so the coin lands. Pass a curve that
    // stays below 1 to get a coin that never does.
    Coin* MakeCoin(engine::AnimationCurve progression = engine::AnimationCurve::Linear(0, 0, 1,
                                                                                       1)) {
        return AddAuthored<Coin>(world.CreateGameObject("Coin"), [&](Coin& c) {
            c.flyDuration = 0.5f;
            c.flightProgressionCurve = progression;
        });
    }
};

struct CircleCase {
    float angle;
    engine::Vector3 offset; // from the origin, for a radius of 2
};

TEST_F(CoinTest, InitPlacesTheCoinOnItsCircleFromWorldRightTowardsWorldForward) {
    const CircleCase cases[] = {
        {0, {2, 0, 0}}, {90, {0, 0, 2}}, {180, {-2, 0, 0}}, {270, {0, 0, -2}}};
    const engine::Vector3 origin(1, 2, 3), target(5, 6, 0);
    for (const CircleCase& c : cases) {
        Coin* coin = MakeCoin();
        // No frame is stepped in this test, so the position checked is the one Init itself sets.
        coin->Init(origin, c.angle, 2.0f, target);
        // Taking the origin away leaves the bare offset, so a coin that ignored its origin of (1,
        // 2, 3) would fail. At 90 degrees and radius 2 the offset is (0, 0, 2).
        const engine::Vector3 p = coin->transform()->position() - origin;
        EXPECT_NEAR(p.x, c.offset.x, 1e-5f) << c.angle;
        EXPECT_NEAR(p.y, c.offset.y, 1e-5f) << c.angle;
        EXPECT_NEAR(p.z, c.offset.z, 1e-5f) << c.angle;
        EXPECT_EQ(coin->startRadius, 2.0f);
        EXPECT_EQ(coin->currentRadius, 2.0f);
        EXPECT_EQ(coin->origin, origin);
        EXPECT_EQ(coin->target, target);
    }
}

TEST_F(CoinTest, TheCircleShrinksAsTheFlightProgressesAndTheCoinLandsAtTheEndOfItsTime) {
    MakeGame(1);
    MakeLevel();
    Coin* coin = MakeCoin();
    // The Ref turns false once the coin is destroyed, which the raw pointer cannot show. After the
    // landing the raw pointer must not be used.
    engine::Ref<Coin> alive(coin);
    coin->Init({0, 0, 0}, 0.0f, 1.0f, {3, 4, 0});
    // Ten frames are a third of the flight, so the radius must lie strictly between its start and
    // zero.
    Step(10);
    ASSERT_TRUE(alive);
    EXPECT_LT(coin->currentRadius, 1.0f);
    EXPECT_GT(coin->currentRadius, 0.0f);
    EXPECT_NEAR(engine::Distance(coin->transform()->position(), coin->origin), coin->currentRadius,
                1e-4f);
    // This makes 28 frames in all, or 0.467 s. The next six bring it to 34, a few frames past the
    // 30 of the flight.
    Step(18);
    EXPECT_TRUE(alive) << "28 frames are less than its half second";
    Step(6);
    EXPECT_FALSE(alive) << "landed after its half second";
}

TEST_F(CoinTest, ACoinWhoseProgressionStaysBelowOneKeepsCircling) {
    MakeGame(1);
    MakeLevel();
    Coin* coin = MakeCoin(engine::AnimationCurve::Linear(0, 0, 1, 0.9f));
    engine::Ref<Coin> alive(coin);
    coin->Init({0, 0, 0}, 0.0f, 1.0f, {3, 4, 0});
    // Two seconds are four times the fly duration, so time alone does not land a coin.
    Step(120);
    EXPECT_TRUE(alive);
    // The curve ends at 0.9, and evaluated again at 0.9 it gives 0.81, so the radius rests at 1 -
    // 0.81 = 0.19.
    EXPECT_NEAR(coin->currentRadius, 1.0f - 0.9f * 0.9f, 1e-4f)
        << "the radius follows the progression curve evaluated at the progress it gave";
}

TEST_F(CoinTest, OnlyTheFirstCoinToLandPaysTheLevelsReward) {
    GameManager* game = MakeGame(2, 100);
    Level level = MakeLevel();
    for (int i = 0; i < 3; ++i)
        MakeCoin()->Init({0, 0, 0}, 120.0f * static_cast<float>(i), 0.5f, {1, 1, 0});
    // Forty frames are enough for all three coins to land. The balance goes from 100 to 1100; a
    // reward for each coin would make it 3100.
    Step(40);
    EXPECT_TRUE(level.driver->levelCoinAdded);
    EXPECT_EQ(game->coinAmount, 1100);
    EXPECT_EQ(engine::Prefs::GetInt("coin"), 1100);
    EXPECT_TRUE(level.ui->coinAnimating) << "the counter counts the reward up";
}

struct IconCase {
    const char* name;
    bool iconBusy; // the coin icon's pulse still runs when the coin lands
};

class CoinIconTest : public CoinTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(CoinIconTest, ALandingPulsesTheIconAndSparklesOnlyWhenTheIconIsIdle) {
    const IconCase& c = GetParam();
    Level level = MakeLevel();
    level.driver->levelCoinAdded = true; // no reward, so no counting pulse either
    // The tween lasts 10 s, so it is still running when the coin lands after half a second.
    if (c.iconBusy)
        engine::Tween::Scale(level.ui->coin_Img->transform(), engine::Vector3(3.0f), 10.0f);
    MakeCoin()->Init({0, 0, 0}, 0.0f, 0.5f, {1, 1, 0});
    // Three frames past the landing, soon enough to catch the sparkle and the shimmer while they
    // still run.
    Step(33);
    EXPECT_EQ(level.coinSparkle->isPlaying(), !c.iconBusy);
    // The shimmer is asked rather than the icon, because a busy icon is tweening whether or not
    // the landing pulsed it.
    EXPECT_EQ(engine::Tween::IsTweening(level.ui->coinShimmer_Img->transform()), !c.iconBusy);
}

INSTANTIATE_TEST_SUITE_P(Icon, CoinIconTest,
                         ::testing::Values(IconCase{"Idle", false}, IconCase{"Busy", true}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace kitchentest
