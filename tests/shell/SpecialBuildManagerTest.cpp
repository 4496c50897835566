// Build flavours: the cheats each flavour derives, the single surviving manager and the
// debug texts.
#include "ShellTestSupport.h"

#include "shell/SpecialBuildManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace shelltest {
namespace {

struct FlavourCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    std::string name;
    std::optional<BuildType> build; // nullopt: no manager in the scene
    bool enableUIToggle;
    bool disableCoinReduction;
    int initialCoinBonus;
    bool enableABTestUI;
};

class FlavourTest : public ShellTest, public ::testing::WithParamInterface<FlavourCase> {};

// The accessors are static and must answer without a manager too. That case is not the same as
// Production: the coin bonus is 100 without a manager and 0 with a production one.
TEST_P(FlavourTest, EachFlavourDerivesItsCheats) {
    const FlavourCase& c = GetParam();
    if (c.build)
        AddAuthored<SpecialBuildManager>(world.CreateGameObject("Build"),
                                         [&](SpecialBuildManager& m) { m.buildType = *c.build; });
    EXPECT_EQ(SpecialBuildManager::enableUIToggle(), c.enableUIToggle);
    EXPECT_EQ(SpecialBuildManager::disableCoinReduction(), c.disableCoinReduction);
    // Unlocked levels go together with unreduced coins in all four cases, so one column serves
    // both. A flavour that separates them needs a column of its own.
    EXPECT_EQ(SpecialBuildManager::allLevelUnlocked(), c.disableCoinReduction);
    EXPECT_EQ(SpecialBuildManager::initialCoinBonus(), c.initialCoinBonus);
    EXPECT_EQ(SpecialBuildManager::enableABTestUI(), c.enableABTestUI);
}

INSTANTIATE_TEST_SUITE_P(Flavours, FlavourTest,
                         ::testing::Values(FlavourCase{"NoManager", std::nullopt, false, false, 100, false},
                                           FlavourCase{"Production", BuildType::PRODUCTION, false, false, 0, false},
                                           FlavourCase{"Marketing", BuildType::KEST_MARKETING, true, true, 5000, false},
                                           FlavourCase{"QA", BuildType::KEST_QA, false, true, 5000, true}),
                         [](const auto& p) { return p.param.name; });

TEST_F(ShellTest, TheFirstBuildManagerSurvivesSceneLoadsAndALaterOneRemovesItself) {
    auto* first = AddAuthored<SpecialBuildManager>(world.CreateGameObject("Build"),
                                                   [](SpecialBuildManager& m) { m.buildType = BuildType::KEST_QA; });
    LoadEmptyScene();
    ASSERT_EQ(SpecialBuildManager::instance.get(), first);

    engine::GameObject* second = world.CreateGameObject("Build again");
    // Taken before the component is added, because that call already destroys the object and
    // leaves the raw pointer dangling.
    engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<SpecialBuildManager>();
    EXPECT_FALSE(secondRef) << "a duplicate destroys its object at once";
    EXPECT_EQ(SpecialBuildManager::instance.get(), first);
    // 5000 is the QA bonus of the first manager. Had the duplicate cleared the shared instance on
    // its way out, the answer would be 100, the value without a manager.
    EXPECT_EQ(SpecialBuildManager::initialCoinBonus(), 5000);
}

TEST_F(ShellTest, DebugTextsAppendToTheFirstAndReplaceTheSecond) {
    // This text must be dropped, not kept for later: the first text is expected to be empty after
    // creation and to read just "ab" at the end.
    SpecialBuildManager::Log1("ignored without a manager");
    auto* t1 = world.CreateGameObject("t1")->AddComponent<engine::Text>();
    auto* t2 = world.CreateGameObject("t2")->AddComponent<engine::Text>();
    // A visible starting text, so that the clearing on creation can be told from a text that was
    // empty all along.
    t1->text = "authored";
    AddAuthored<SpecialBuildManager>(world.CreateGameObject("Build"), [&](SpecialBuildManager& m) {
        m.txt1 = t1;
        m.txt2 = t2;
    });

    EXPECT_EQ(t1->text, "") << "creation clears the first text";
    EXPECT_EQ(t2->text, "initialized");
    SpecialBuildManager::Log1("a");
    SpecialBuildManager::Log1("b");
    SpecialBuildManager::Log2("one");
    SpecialBuildManager::Log2("two");
    EXPECT_EQ(t1->text, "ab");
    EXPECT_EQ(t2->text, "two");
}

TEST_F(ShellTest, TheToggleButtonFlipsUiDisabled) {
    auto* button = world.CreateGameObject("toggle")->AddComponent<engine::Button>();
    AddAuthored<SpecialBuildManager>(world.CreateGameObject("Build"),
                                     [&](SpecialBuildManager& m) { m.uiToggleButton = button; });

    // Two clicks are needed to tell a flip from a plain set: the flag goes false, true, false.
    EXPECT_FALSE(SpecialBuildManager::uiDisabled());
    button->onClick.Invoke();
    EXPECT_TRUE(SpecialBuildManager::uiDisabled());
    button->onClick.Invoke();
    EXPECT_FALSE(SpecialBuildManager::uiDisabled());
}

} // namespace
} // namespace shelltest
