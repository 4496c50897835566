// The playground scene as shipped: its readouts at start, and an autoplay pass that presses
// every button through pointer events and leaves each component's mark.
#include "economy/BarUI.h"
#include "economy/Currency.h"
#include "economy/PlaygroundAction.h"
#include "economy/PlaygroundBoard.h"
#include "economy/cointest.h"

#include "app/GameTypes.h"
#include "drav/Centralizer.h"
#include "drav/HardData.h"
#include "knife/DragReporter.h"
#include "knife/GestureReadout.h"
#include "knife/InputManager.h"
#include "shell/DemoFinger.h"
#include "shell/GameStateManager.h"
#include "shell/SpecialBuildManager.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Loads the playground scene into a World, steps it in frames of 1/60 s and compares the shown
// text, the active screens and the economy state behind them. The constructor clears the shared
// static state, installs screen and input, then loads the scene and runs one frame. The first test
// only reads that starting state. The second turns on DemoFinger, steps until a quit is requested
// and checks the totals left behind. The managers are static, so the destructor clears them again
// for the next test.
class PlaygroundSceneTest : public ::testing::Test {
protected:
    PlaygroundSceneTest() {
        engine::Log::SetConsoleEnabled(false);
        app::RegisterGameTypes();
        // Must come before the screen size and input source are set, because Reset also resets
        // Screen and Input and would drop both.
        Reset();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        engine::Input::SetSource(&script);
        // Input is polled once per frame in the Input phase with the world's real time, so a
        // script's event times are on that clock.
        world.AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
        std::string error;
        // Fatal assertions can't be used in a constructor, so a failure here is recorded and the
        // test body still runs.
        EXPECT_TRUE(engine::BuildSettings::Apply(world, error)) << error;
        EXPECT_TRUE(world.LoadSceneNow(world.BuildIndexOf("playground"), error)) << error;
        world.Step(1.0 / 60.0);
    }
    // Detaches the source before script is destroyed, since Input was given the address of that
    // member. Members outlive this body, so world and script still exist while the statics are
    // cleared.
    ~PlaygroundSceneTest() override {
        DemoFinger::Enable(false);
        engine::Input::SetSource(nullptr);
        Reset();
        engine::Assets::Reset();
        engine::Application::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    // Runs on both sides of a test, so nothing is inherited from an earlier one or left for a
    // later one.
    static void Reset() {
        engine::Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        Currency::ResetForTests();
        cointest::ResetForTests();
        SpecialBuildManager::ResetForTests();
        GameStateManager::ResetForTests();
        DragReporter::ResetForTests();
        DRAV::Centralizer::ResetForTests();
        engine::Input::Reset();
        engine::Screen::Reset();
    }
    // Returns the first match in LiveObjects order, or null when no live object carries a T.
    template <class T>
    T* Find() const {
        for (engine::GameObject* o : world.LiveObjects())
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    // By name, inactive objects included.
    engine::GameObject* Named(const char* name) const {
        for (engine::GameObject* o : world.LiveObjects())
            if (o->name == name) return o;
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    bool Active(const char* name) const {
        const engine::GameObject* o = Named(name);
        return o && o->activeSelf();
    }
    std::string TextOf(const char* object) const {
        const engine::GameObject* o = Named(object);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    engine::World world;
    engine::ScriptedInput script;
    // As a member it is constructed before the constructor body runs, so errors logged while the
    // scene loads are counted as well.
    engine::LogCapture log;
};

TEST_F(PlaygroundSceneTest, StartsWithItsReadoutsFilled) {
    EXPECT_EQ(TextOf("cCASHValue"), "100");
    EXPECT_EQ(TextOf("cLVLValue"), "1");
    EXPECT_EQ(TextOf("coin0Value"), "25");
    EXPECT_EQ(TextOf("stateValue"), "STATE  Init");
    EXPECT_NE(TextOf("csvRows").find("kiwi,gold  /  9  /  Sweet"), std::string::npos);
    // rfind with start 0 can match only at index 0, which makes this a starts-with test; the rest
    // of the text is left open.
    EXPECT_EQ(TextOf("histogram").rfind("0 DRAWS", 0), 0u);
    EXPECT_TRUE(Active("START SCREEN"));
    EXPECT_FALSE(Active("SHOP SCREEN"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(PlaygroundSceneTest, TheAutoplayPassPressesEveryButton) {
    DemoFinger::Enable(true);
    int buttons = 0;
    // Adds 1 for each live object that has a PlaygroundAction, counted before the pass changes
    // anything.
    for (engine::GameObject* o : world.LiveObjects()) buttons += o->GetComponent<PlaygroundAction>() != nullptr;
    const engine::Vector3 boardStart = Named("Board")->transform()->localPosition();
    int frames = 0;
    // The cap of 3000 frames is 50 s of game time and keeps a stuck pass from looping forever.
    while (!world.quitRequested() && frames < 3000) {
        world.Step(1.0 / 60.0);
        ++frames;
    }
    // Fatal, because the totals below mean something only if the pass ended by quitting and not by
    // hitting the cap.
    ASSERT_TRUE(world.quitRequested());
    const PlaygroundBoard* board = Find<PlaygroundBoard>();
    EXPECT_EQ(board->taps(), buttons);
    // The fixed count catches buttons lost from the scene, which would lower both sides of the
    // check above equally.
    EXPECT_EQ(buttons, 22);
    // Each row's minus came first: refused at 0 for XP and LVL's 1, applied for cash.
    EXPECT_EQ(Currency::Balance(CurrencyType::CASH), 100);
    // XP goes 0 + 10 = 10 and LVL 1 + 10 = 11, since their minus presses changed nothing.
    EXPECT_EQ(Currency::Balance(CurrencyType::XP), 10);
    EXPECT_EQ(Currency::Balance(CurrencyType::LVL), 11);
    EXPECT_EQ(TextOf("cLVLValue"), "11");
    EXPECT_EQ(cointest::curencyMan().GetBalance(Coins::Coin1), 10);
    EXPECT_EQ(TextOf("coin1Value"), "10");
    EXPECT_EQ(TextOf("bar1Text"), "25");
    EXPECT_EQ(TextOf("bar2Text"), "25/100");
    EXPECT_EQ(GameStateManager::State(), GameState::Purchase);
    EXPECT_TRUE(Active("SHOP SCREEN"));
    EXPECT_FALSE(Active("START SCREEN"));
    EXPECT_EQ(board->histogram().size(), 3u);
    EXPECT_EQ(TextOf("histogram").rfind("10 DRAWS", 0), 0u);
    const GestureReadout* gestures = Find<GestureReadout>();
    // Equal to the button count, so the swipes and the drag must not be counted as taps.
    EXPECT_EQ(gestures->tapCount, buttons);
    EXPECT_GE(gestures->swipeCount, 2);
    EXPECT_NE(Named("Board")->transform()->localPosition(), boardStart); // the drag panned it
}

} // namespace
