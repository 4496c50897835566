// Numbered screenshots: the Insert key takes the next number of the stored count (from 0, on
// across restarts), the file lies in the data folder, a prefix that leaves it is refused, and
// every loaded scene gets exactly one capture object.
#include "drav/CaptureScreenShot.h"
#include "drav/DravTypes.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using DRAV::CaptureScreenShot;
using engine::LogType;
using engine::Prefs;

// Each test gets scripted input, cleared settings and a data folder named after the process id, so
// test processes running side by side do not share files. The preferences are opened inside that
// folder, which ties the stored count to one test. The script and the log capture are members, so
// they exist before SetUp and outlive TearDown.
class CaptureScreenShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        DRAV::RegisterTypes();
        Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        engine::Input::Reset();
        engine::Input::SetSource(&script);
        data = fs::temp_directory_path() / ("pp_capture_" + std::to_string(::getpid()));
        engine::Application::SetPersistentDataPath(data);
        Prefs::Open(data / "prefs.json");
    }
    void TearDown() override {
        // The input system holds a plain pointer to the script member, so it is detached before
        // the fixture and its script are destroyed.
        engine::Input::SetSource(nullptr);
        Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        engine::Application::Reset();
        fs::remove_all(data);
        engine::Log::SetConsoleEnabled(true);
    }

    // Queues the key at the world's present real time, then runs four frames so that polling can
    // see it. It has no effect unless the test has hooked Input::Poll into the world.
    void PressInsert(engine::World& world) {
        script.AddKeyPress(world.time().realtimeSinceStartup, engine::KeyCode::Insert);
        for (int i = 0; i < 4; ++i) world.Step(1.0 / 60.0);
    }

    fs::path data;
    engine::ScriptedInput script;
    engine::LogCapture log;
};

TEST_F(CaptureScreenShotTest, EachPressTakesTheNextNumberAcrossRestarts) {
    {
        // The inner scope destroys the world and its capture object before the preferences are
        // reset, which stands for quitting the game.
        engine::World world;
        world.AddHook(engine::FramePhase::Input, [&] { engine::Input::Poll(world.time().realtimeSinceStartup); });
        auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreenShot>();
        PressInsert(world);
        PressInsert(world);
        // The count is the next free number: two presses use 0 and 1 and leave 2.
        EXPECT_EQ(capture->count(), 2);
        EXPECT_EQ(Prefs::GetInt(CaptureScreenShot::COUNT_KEY), 2);
        // Without a drawing backend the engine says why nothing was written, naming the file.
        EXPECT_TRUE(log.Contains(LogType::Warning, (data / "screenshot_0.png").string()));
        EXPECT_TRUE(log.Contains(LogType::Warning, (data / "screenshot_1.png").string()));
    }
    // The count must reach the disk here, because the reset and the cleared registry drop what is
    // in memory. The second world can then learn the 2 only from prefs.json.
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Reset();
    engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    Prefs::Open(data / "prefs.json");
    engine::World world;
    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreenShot>();
    capture->fileName = "shots/p_";
    const std::optional<fs::path> file = capture->Capture();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, data / "shots/p_2.png");
    EXPECT_EQ(capture->count(), 3);
}

TEST_F(CaptureScreenShotTest, APrefixThatLeavesTheDataFolderIsRefused) {
    engine::World world;
    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreenShot>();
    // One prefix climbs at once, one is absolute, and the last goes down one folder but up two, so
    // looking only at the start of the text would miss it.
    for (const char* prefix : {"../up_", "/tmp/abs_", "a/../../b"}) {
        capture->fileName = prefix;
        EXPECT_FALSE(capture->Capture().has_value()) << prefix;
    }
    EXPECT_EQ(log.Count(LogType::Error, "leaves the data folder"), 3);
    // A refused capture uses up no number.
    EXPECT_EQ(capture->count(), 0);
}

TEST_F(CaptureScreenShotTest, EveryLoadedSceneGetsOneCaptureObject) {
    engine::World world;
    world.SetBuildScenes({{"a", "scenes/a.json"}, {"b", "scenes/b.json"}});
    // The loader captures this flag by reference, so setting it later changes what the second load
    // creates.
    bool authorsOwn = false;
    world.SetSceneLoader([&](engine::World&, const engine::SceneEntry&, std::string&) {
        if (authorsOwn) engine::GameObject::Create("Authored")->AddComponent<CaptureScreenShot>();
        return true;
    });
    CaptureScreenShot::InstallInEveryScene(world);
    auto countCaptures = [&] {
        int n = 0;
        for (engine::GameObject* o : world.LiveObjects()) n += o->GetComponent<CaptureScreenShot>() != nullptr;
        return n;
    };
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error));
    EXPECT_EQ(countCaptures(), 1);
    EXPECT_NE(world.Find("Screen Capture"), nullptr);
    authorsOwn = true;
    ASSERT_TRUE(world.LoadSceneNow(1, error));
    world.Step(1.0 / 60.0);
    EXPECT_EQ(countCaptures(), 1);
    EXPECT_NE(world.Find("Authored"), nullptr);
}

} // namespace
