// The debug overlay from its template: the readout's text, F1 showing and hiding it, the
// corner button opening the menu with its entries, and clearing the stored settings only
// after the confirmation.
#include "app/GameTypes.h"
#include "app/debug/DebugOverlay.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using app::DebugOverlay;

// Drives the overlay through input: events are queued in a script, the world is stepped, and then
// the overlay's state, the log and the stored settings are read. SetUp loads an empty boot scene
// before it creates the overlay. A hook in the Input phase polls the script by the world's own
// clock, so queued events take effect only as frames are stepped. Input, screen, settings and
// assets are shared by the whole process, so TearDown resets them for the next test.
class DebugOverlayTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The overlay is built from a template, so the game's types and the content path have to
        // be in place before Create runs.
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        engine::Input::Reset();
        engine::Input::SetSource(&script);
        // Polling with realtimeSinceStartup puts the script on the same clock that Click and the
        // key presses take their times from.
        world.AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
        world.SetBuildScenes({{"boot", "scenes/boot.json"}});
        // Reports success without building anything, so the scene holds neither a level nor a
        // peel; the warnings of the level entries rest on that.
        world.SetSceneLoader([](engine::World&, const engine::SceneEntry&, std::string&) { return true; });
        std::string error;
        ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
        overlay = DebugOverlay::Create(true);
        ASSERT_NE(overlay, nullptr);
    }
    void TearDown() override {
        // Runs while the world is still alive, since the fixture's members are destroyed only
        // after TearDown.
        DebugOverlay::ResetForTests();
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Prefs::Reset();
        engine::Assets::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }
    // Presses and releases at the button's centre, then steps until both have been delivered. The
    // assertion on a null button leaves only this helper; the calling test goes on.
    void Click(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto corners = button->GetComponent<engine::RectTransform>()->GetScreenCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        const engine::Vector2 middle = (corners[0] + corners[2]) * 0.5f;
        const double t = world.time().realtimeSinceStartup;
        // Down at half a frame and up at one and a half fall into separate frames, and keep clear
        // of the frame boundaries, where rounding could shift an event. Three steps cover both.
        script.Add(engine::InputEvent::Pointer(t + FRAME * 0.5, engine::InputEventType::PointerDown, middle));
        script.Add(engine::InputEvent::Pointer(t + FRAME * 1.5, engine::InputEventType::PointerUp, middle));
        Step(3);
    }
    // Looks through the direct children of entryRoot by object name. It gives null when no child
    // has the label, and also when the first one that does has no Button.
    engine::Button* Entry(const std::string& label) const {
        for (int i = 0; i < overlay->entryRoot->childCount(); ++i) {
            engine::GameObject* go = overlay->entryRoot->GetChild(i)->gameObject();
            if (go->name == label) return go->GetComponent<engine::Button>();
        }
        return nullptr;
    }

    engine::World world;
    engine::ScriptedInput script;
    engine::LogCapture log;
    DebugOverlay* overlay = nullptr;
};

TEST_F(DebugOverlayTest, TheReadoutShowsFrameTimeAndRateAndF1TogglesIt) {
    // A sixtieth of a second is 16.67 ms, shown with one decimal as 16.7; the rate is shown as a
    // whole number.
    EXPECT_EQ(DebugOverlay::FrameRateText(1.0f / 60.0f), "16.7 ms  60 fps");
    EXPECT_EQ(DebugOverlay::FrameRateText(0.05f), "50.0 ms  20 fps");
    Step(40);
    EXPECT_EQ(overlay->fpsText->text, "16.7 ms  60 fps");
    ASSERT_TRUE(overlay->frameRateShown());
    // Stamped with the present time, so the press is already due at the next poll.
    script.AddKeyPress(world.time().realtimeSinceStartup, engine::KeyCode::F1);
    Step(2);
    EXPECT_FALSE(overlay->frameRateShown());
    script.AddKeyPress(world.time().realtimeSinceStartup, engine::KeyCode::F1);
    Step(2);
    EXPECT_TRUE(overlay->frameRateShown());
}

TEST_F(DebugOverlayTest, TheCornerButtonOpensTheMenuWithEveryEntry) {
    EXPECT_FALSE(overlay->menuShown());
    Click(overlay->menuButton.get());
    EXPECT_TRUE(overlay->menuShown());
    EXPECT_EQ(overlay->EntryLabels(),
              (std::vector<std::string>{"Consent dialog", "A/B settings", "+1000 coins", "Complete the peel",
                                        "Skip to the next action", "Next level", "Restart level",
                                        "Clear stored settings"}));
    for (const std::string& label : overlay->EntryLabels()) EXPECT_NE(Entry(label), nullptr) << label;
    Click(overlay->closeButton.get());
    EXPECT_FALSE(overlay->menuShown());
}

TEST_F(DebugOverlayTest, OutsideALevelTheLevelEntriesOnlySaySo) {
    Click(overlay->menuButton.get());
    Click(Entry("Restart level"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Test menu: not in a level"));
    Click(overlay->menuButton.get());
    Click(Entry("Complete the peel"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Test menu: no peel in this scene"));
}

TEST_F(DebugOverlayTest, ClearingTheStoredSettingsAsksFirst) {
    engine::Prefs::SetInt("coin", 77);
    Click(overlay->menuButton.get());
    Click(Entry("Clear stored settings"));
    ASSERT_TRUE(overlay->confirmPanel->activeSelf());
    EXPECT_TRUE(engine::Prefs::HasKey("coin")); // nothing yet
    Click(overlay->cancelButton.get());
    EXPECT_FALSE(overlay->confirmPanel->activeSelf());
    EXPECT_TRUE(engine::Prefs::HasKey("coin"));
    // The entry is clicked again straight after cancelling, without a second click on the corner
    // button: cancelling closes only the confirmation.
    Click(Entry("Clear stored settings"));
    Click(overlay->confirmButton.get());
    EXPECT_FALSE(engine::Prefs::HasKey("coin"));
    EXPECT_FALSE(overlay->menuShown());
}

} // namespace
