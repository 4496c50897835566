// The currency store: never below zero, listeners per currency, stored keys, initial values
// decided once, and the build flavours' starting cash and free spending.
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencyType.h"
#include "economy/EconomyTypes.h"
#include "economy/cointest.h"

#include "shell/ShellTypes.h"
#include "shell/SpecialBuildManager.h"

#include "drav/HardData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "tests/support/Authored.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Prefs;

// Exercises the stored balances at two levels: CurrencyManager as a local store, and the static
// Currency functions, whose starting cash and spending rules depend on the build type. Balances
// are kept in Prefs under keys such as BALANCE_Coins_Coin0, so the tests can check the stored
// number apart from the one the store reports. Resetting the stores and the settings registry
// while leaving Prefs alone stands for a later launch. The last test runs a component that changes
// its own store from scripted key presses.
class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        RegisterShellTypes();
        RegisterEconomyTypes();
        Reset();
    }
    void TearDown() override {
        Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    // All of this is static and outlives the fixture. It is cleared before a test because of what
    // ran earlier, and after it for whatever runs next.
    static void Reset() {
        Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        Currency::ResetForTests();
        cointest::ResetForTests();
        SpecialBuildManager::ResetForTests();
        engine::Input::Reset();
    }
    engine::World world;
    engine::LogCapture log;
};

TEST_F(CurrencyTest, SpendsAreAllOrNothingAndNeverGoBelowZero) {
    CurrencyManager<Coins> store;
    ASSERT_TRUE(store.ChangeBy(Coins::Coin0, 30));
    // 30 - 31 would be -1, so the whole spend is refused and the balance stays 30; it is not cut
    // down to what is there.
    EXPECT_FALSE(store.ChangeBy(Coins::Coin0, -31));
    EXPECT_EQ(store.GetBalance(Coins::Coin0), 30);
    EXPECT_TRUE(store.ChangeBy(Coins::Coin0, -30));
    EXPECT_EQ(store.GetBalance(Coins::Coin0), 0);
    EXPECT_FALSE(store.ChangeBy(Coins::Coin0, -1));
    // The smallest 32-bit integer has no positive counterpart, so a check that negated the amount
    // would overflow here.
    EXPECT_FALSE(store.ChangeBy(Coins::Coin0, std::numeric_limits<std::int32_t>::min()));
    // An earning past the largest balance would wrap to a negative one: refused too.
    ASSERT_TRUE(store.ChangeBy(Coins::Coin1, std::numeric_limits<std::int32_t>::max()));
    EXPECT_FALSE(store.ChangeBy(Coins::Coin1, 1));
    EXPECT_EQ(store.GetBalance(Coins::Coin1), std::numeric_limits<std::int32_t>::max());
    // The refused changes did not reach the store either: it holds the 0 left by the last accepted
    // spend.
    EXPECT_EQ(Prefs::GetInt("BALANCE_Coins_Coin0", -1), 0);
}

TEST_F(CurrencyTest, ListenersHearEveryAppliedChangeAfterItIsStored) {
    CurrencyManager<Coins> store;
    std::vector<int> heard;
    const engine::Subscription s = store.AddListner_BalanceChanged(Coins::Coin0, [&] {
        // Reads the stored number and not the store's balance, so the test fails if listeners are
        // called before the write.
        heard.push_back(Prefs::GetInt("BALANCE_Coins_Coin0", -1));
    });
    int other = 0;
    store.AddListner_BalanceChanged(Coins::Coin1, [&] { ++other; });
    store.ChangeBy(Coins::Coin0, 30);
    store.ChangeBy(Coins::Coin0, -40); // refused: not heard
    store.ChangeBy(Coins::Coin0, 0);   // applied: heard once, same balance
    // The first 30 comes from the earning and the second from the change by 0; the refused -40
    // adds nothing.
    EXPECT_EQ(heard, (std::vector<int>{30, 30}));
    EXPECT_EQ(other, 0);
    store.RemoveListner_BalanceChanged(Coins::Coin0, s);
    // Removing an unknown subscription must be harmless. The change after it is applied, but the
    // removed listener no longer hears it.
    store.RemoveListner_BalanceChanged(Coins::Coin0, engine::Subscription{999}); // never added
    store.ChangeBy(Coins::Coin0, 5);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(CurrencyTest, TheFirstInitialValueWinsAndNothingIsStoredBeforeTheBalanceIsUsed) {
    CurrencyManager<CurrencyType> store;
    // The initial value is only remembered at this point. The first GetBalance writes it, and the
    // 7 offered in between comes too late.
    store.EnsureInit(CurrencyType::XP, 500);
    EXPECT_FALSE(Prefs::HasKey("BALANCE_CurrencyType_XP"));
    store.EnsureInit(CurrencyType::XP, 7);
    EXPECT_EQ(store.GetBalance(CurrencyType::XP), 500);
    EXPECT_EQ(Prefs::GetInt("BALANCE_CurrencyType_XP"), 500);
    // Reading the balance settles it at 0, so the initial value offered afterwards is ignored.
    store.GetBalance(CurrencyType::LVL);
    store.EnsureInit(CurrencyType::LVL, 9); // after a use: no effect
    EXPECT_EQ(store.GetBalance(CurrencyType::LVL), 0);
}

TEST_F(CurrencyTest, TheGameStoreStartsWithTheBuildsBonusAndLaterReadsTheStoredValue) {
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 100); // no build flavour component
    EXPECT_EQ(Prefs::GetInt("BALANCE_CurrencyType_CASH"), 100);
    EXPECT_EQ(Currency::Balance(CurrencyType::LVL), 1);
    EXPECT_EQ(Currency::Balance(CurrencyType::XP), 0);
    // Leaves 100 - 40 = 60 in the store. The new store below must show that 60 and not hand out
    // the starting 100 again.
    Currency::Transaction(CurrencyType::CASH, -40);
    // A later launch: a new store over the same stored settings.
    Currency::ResetForTests();
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 60);
}

// In this build a cash spend goes through without lowering the balance, while earnings still add
// up: 5000 stays 5000 after -10 and becomes 5010 after +10.
TEST_F(CurrencyTest, QualityBuildsStartRichAndSpendForFree) {
    // Placed before the first use of Currency, because the starting cash is decided by the build
    // type at that moment.
    testsupport::AddAuthored<SpecialBuildManager>(engine::GameObject::Create("Build"),
                                                  [](SpecialBuildManager& m) { m.buildType = BuildType::KEST_QA; });
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 5000);
    Currency::Transaction(CurrencyType::CASH, -10);
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 5000);
    Currency::Transaction(CurrencyType::CASH, 10);
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 5010);
    Currency::Transaction(CurrencyType::XP, -1);
    EXPECT_EQ(Currency::Balance(CurrencyType::XP), 0);
}

TEST_F(CurrencyTest, SpendingInProductionIsRefusedBelowZeroAndKeptApartFromTheGameCoin) {
    testsupport::AddAuthored<SpecialBuildManager>(engine::GameObject::Create("Build"),
                                                  [](SpecialBuildManager& m) { m.buildType = BuildType::PRODUCTION; });
    // Another stored number with a similar purpose. Earning 25 cash must leave it at 777, which
    // shows that cash has a key of its own.
    Prefs::SetInt("coin", 777);
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 0);
    Currency::Transaction(CurrencyType::CASH, -10);
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 0);
    Currency::Transaction(CurrencyType::CASH, 25);
    EXPECT_EQ(Prefs::GetInt("coin"), 777);
}

TEST_F(CurrencyTest, CointestShowsItsBalancesAndTheArrowKeysChangeThem) {
    engine::ScriptedInput script;
    engine::Input::SetSource(&script);
    // Polls during the frame's input phase, so that the component sees each scripted press in the
    // frame in which it falls due.
    world.AddHook(engine::FramePhase::Input, [&] { engine::Input::Poll(world.time().realtimeSinceStartup); });
    engine::GameObject* go = engine::GameObject::Create("Coins");
    auto* t1 = engine::GameObject::Create("t1")->AddComponent<engine::Text>();
    auto* t2 = engine::GameObject::Create("t2")->AddComponent<engine::Text>();
    testsupport::AddAuthored<cointest>(go, [&](cointest& c) {
        c.t1 = t1;
        c.t2 = t2;
    });
    // The first step lets the component show its starting balances before any key is pressed.
    world.Step(1.0 / 60.0);
    EXPECT_EQ(t1->text, "25");
    EXPECT_EQ(t2->text, "0");
    const double now = world.time().realtimeSinceStartup;
    // Presses are 0.05 s apart, three frames, so each gets a frame of its own. Up and Down cancel
    // out at 25; Left is refused at 0, so Right alone brings the second balance to 10.
    script.AddKeyPress(now, engine::KeyCode::UpArrow);
    script.AddKeyPress(now + 0.05, engine::KeyCode::LeftArrow); // refused at 0
    script.AddKeyPress(now + 0.1, engine::KeyCode::RightArrow);
    script.AddKeyPress(now + 0.15, engine::KeyCode::DownArrow);
    // Twenty frames are a third of a second, enough to pass the last press at 0.15 s.
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(t1->text, "25");
    EXPECT_EQ(t2->text, "10");
    EXPECT_EQ(Prefs::GetInt("BALANCE_Coins_Coin0"), 25);
    // The test store and the game's store are separate.
    EXPECT_FALSE(Prefs::HasKey("BALANCE_CurrencyType_CASH"));
    // The script is a local object, so Input must drop its pointer before the test returns; the
    // reset in TearDown would come too late.
    engine::Input::SetSource(nullptr);
}

} // namespace
