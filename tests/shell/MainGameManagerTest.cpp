// The quick settings: the asset file, what MainGameManager publishes at creation and the
// defaults in force before anything is published; the manager's other creation steps.
#include "ShellTestSupport.h"

#include "shell/MainGameManager.h"
#include "shell/QuickSettings.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

#include <filesystem>
#include <fstream>

namespace shelltest {
namespace {

// Checks how QuickSettings is read from JSON and how MainGameManager makes it available to the
// rest of the game. The fixture points the application's content path at a temporary folder, where
// LoadFile writes a text and loads it back through Assets; a failed load gives a null pointer and
// an error text. The ShellTest cases need no file: they hand an object to settingsRef before the
// manager's creation steps run and read it through the static Settings(). That static state
// outlives a manager and is replaced by the next one.
class QuickSettingsTest : public ShellTest {
protected:
    QuickSettingsTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("pp_quicksettings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "settings");
        engine::Application::SetContentPath(folder_);
    }
    ~QuickSettingsTest() override { std::filesystem::remove_all(folder_); }

    std::shared_ptr<QuickSettings> LoadFile(const std::string& text, std::string& error) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file. Opening it again replaces the earlier text.
        std::ofstream(folder_ / "settings" / "debug.quicksettings.json") << text;
        return engine::Assets::Load<QuickSettings>("settings/debug.quicksettings.json", error);
    }

    std::filesystem::path folder_;
};

TEST_F(QuickSettingsTest, TheFileSetsTheSwitchesItNamesAndLeavesTheOthersOff) {
    std::string error;
    auto settings = LoadFile(R"({"showEjectLog": true, "_paintModeEnabled": true})", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->showEjectLog);
    EXPECT_FALSE(settings->drawDebugRays);
    EXPECT_TRUE(settings->_paintModeEnabled);
    EXPECT_FALSE(settings->editorPaintMode()) << "editor switches read false in the game";
}

TEST_F(QuickSettingsTest, AnUnknownOrMistypedSwitchNamesTheFileAndTheField) {
    std::string error;
    EXPECT_FALSE(LoadFile(R"({"drawDebugRay": true})", error));
    EXPECT_NE(error.find("settings/debug.quicksettings.json"), std::string::npos) << error;
    EXPECT_NE(error.find("drawDebugRay"), std::string::npos) << error;

    // The second text goes to the same path, so Assets is reset first to have the file read
    // afresh.
    engine::Assets::Reset();
    EXPECT_FALSE(LoadFile(R"({"showEjectLog": "yes"})", error));
    EXPECT_NE(error.find("showEjectLog"), std::string::npos) << error;
}

TEST_F(ShellTest, SettingsAreAllOffUntilAManagerPublishesThemAndStayAfterIt) {
    // Settings() can be read with no manager in the world and then gives the defaults.
    EXPECT_FALSE(MainGameManager::Settings().drawDebugRays);
    EXPECT_FALSE(MainGameManager::Settings().showEjectLog);

    auto asset = std::make_shared<QuickSettings>();
    asset->drawDebugRays = true;
    engine::GameObject* go = world.CreateGameObject("Main");
    AddAuthored<MainGameManager>(go, [&](MainGameManager& m) { m.settingsRef = asset; });
    EXPECT_TRUE(MainGameManager::Settings().drawDebugRays);
    EXPECT_EQ(MainGameManager::settings, asset);

    engine::DestroyImmediate(go);
    EXPECT_FALSE(MainGameManager::instance);
    EXPECT_TRUE(MainGameManager::Settings().drawDebugRays) << "the published settings outlive the manager";
}

TEST_F(ShellTest, AManagerWithoutAnAssetPublishesTheDefaults) {
    auto asset = std::make_shared<QuickSettings>();
    // Switched on so that the check can tell replacement from leftovers: the second manager has no
    // asset, yet its defaults take the place of the first one's settings.
    asset->showEjectLog = true;
    AddAuthored<MainGameManager>(world.CreateGameObject("First"), [&](MainGameManager& m) { m.settingsRef = asset; });
    world.CreateGameObject("Second")->AddComponent<MainGameManager>();
    EXPECT_FALSE(MainGameManager::Settings().showEjectLog);
}

TEST_F(ShellTest, CreationAsksForTheFrameRateAndKeepsTheRatingSwitch) {
    // Moves the clock off zero, so that a recorded boot time differs from an unset one; 30 frames
    // at 60 per second are 0.5 seconds, above the 0.4 checked below.
    Step(30);
    auto* m = world.CreateGameObject("Main")->AddComponent<MainGameManager>();
    EXPECT_EQ(MainGameManager::instance.get(), m);
    EXPECT_EQ(engine::Application::targetFrameRate(), 300);
    EXPECT_FLOAT_EQ(MainGameManager::firstBootTime(), engine::Time::time());
    EXPECT_GT(MainGameManager::firstBootTime(), 0.4f);
    ASSERT_TRUE(m->ratingShown);
    EXPECT_FALSE(m->ratingShown->value());
    EXPECT_EQ(engine::Prefs::GetInt("RATING_ASKED", -1), 0) << "a fresh install writes the switch";
}

TEST_F(ShellTest, TheRatingSwitchReadsWhatAnEarlierRunStored) {
    // Has to be stored before the manager is created; the integer 1 then reads back as true.
    engine::Prefs::SetInt("RATING_ASKED", 1);
    auto* m = world.CreateGameObject("Main")->AddComponent<MainGameManager>();
    EXPECT_TRUE(m->ratingShown->value());
}

} // namespace
} // namespace shelltest
