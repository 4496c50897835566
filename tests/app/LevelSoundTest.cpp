// Level 1 as shipped, with its sound recorded: the bot peels it with pointer events like a
// finger while the recording backend keeps every play. The scrape sounds exactly while the
// knife cuts and never while the finger is up; each strip thrown breaks once and lands once;
// the fanfare plays once, at the completion; with sound off nothing plays. And the settings
// panel pauses a peel for 5 s without anything in the scene moving.
#include "GameStatics.h"
#include "app/GameTypes.h"
#include "app/autoplay/PeelBot.h"
#include "kitchen/LevelManager.h"
#include "knife/PeelGameManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"
#include "shell/GameManager.h"
#include "shell/GamePause.h"
#include "shell/GameSettings.h"
#include "shell/GameSound.h"
#include "shell/InterfaceClicks.h"
#include "shell/SettingsPanel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using engine::AudioEvent;
using engine::InputEvent;
using engine::InputEventType;

constexpr double FRAME = 1.0 / 60.0;

// What one frame looked like once it was over (after the audio system's own frame).
struct FrameView {
    bool pointerHeld = false;
    bool cutting = false;  // a strip is being cut
    bool scraping = false; // the scrape is held
};

class LevelSoundTest : public ::testing::Test {
protected:
    LevelSoundTest() {
        engine::Log::SetConsoleEnabled(false);
        apptest::ResetGameStatics();
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        recording = backend.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(backend));
        std::string error;
        EXPECT_TRUE(audio->Open(error)) << error;
        std::vector<std::string> problems;
        EXPECT_EQ(12, audio->LoadSounds(engine::Application::contentPath() / "sounds", problems));
        EXPECT_TRUE(problems.empty());
        world.emplace();
        EXPECT_TRUE(engine::BuildSettings::Apply(*world, error)) << error;
        world->AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world->time().realtimeSinceStartup); });
        audio->Attach(*world);
        engine::Audio::Install(audio.get());
        world->AddHook(engine::FramePhase::EndOfFrame, [this] { Observe(); });
    }
    ~LevelSoundTest() override {
        bot.reset();
        world.reset();
        audio.reset();
        apptest::ResetGameStatics();
        engine::Screen::Reset();
        engine::Log::SetConsoleEnabled(true);
    }

    void LoadLevel1() {
        GameSound::ApplySettings();
        std::string error;
        ASSERT_TRUE(world->LoadSceneNow(world->BuildIndexOf("level1"), error)) << error;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) world->Step(FRAME);
    }
    void Observe() {
        const MeshPeeler* peeler = MeshPeeler::instance.get();
        frames.push_back({engine::Input::GetPointer(), peeler && peeler->IsGeneratingPeelNow(),
                          audio->IsHeld(GameSound::KNIFE_SCRAPE)});
        if (const TrashManager* bin = TrashManager::instance.get()) thrown = bin->thrownCount;
        const LevelManager* level = LevelManager::Instance.get();
        if (level && level->levelEnd && levelEndTime < 0.0) levelEndTime = audio->now();
    }
    // Lets the bot play until the level is over and a little more (the last strip lands),
    // stopping before its completion panel's button takes the run elsewhere.
    void PlayLevel(int maxFrames) {
        bot.emplace(*world, 7);
        bot->Install();
        for (int i = 0; i < maxFrames && (levelEndTime < 0.0 || audio->now() < levelEndTime + 1.7); ++i) Step();
    }

    engine::RecordingAudioBackend* recording = nullptr;
    std::unique_ptr<engine::AudioSystem> audio; // outlives the world
    std::optional<engine::World> world;
    std::optional<app::autoplay::PeelBot> bot;
    std::vector<FrameView> frames;
    int thrown = 0;
    double levelEndTime = -1.0;
};

TEST_F(LevelSoundTest, APeelSoundsItsMomentsAndTheFanfareOnceAtTheEnd) {
    LoadLevel1();
    PlayLevel(6000);
    ASSERT_GT(levelEndTime, 0.0) << "the bot completes level 1";

    // The scrape: held on every frame the knife cuts, never while the finger is up, and a
    // scrape left over by a cut that ended in its frame is gone the next.
    int cuttingFrames = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameView& f = frames[i];
        cuttingFrames += f.cutting;
        EXPECT_TRUE(!f.cutting || f.scraping) << "frame " << i;
        EXPECT_TRUE(f.pointerHeld || !f.scraping) << "frame " << i;
        const bool leftOver = f.scraping && !f.cutting && i + 1 < frames.size();
        EXPECT_TRUE(!leftOver || !frames[i + 1].scraping) << "frame " << i;
    }
    EXPECT_GT(cuttingFrames, 300);
    const int scrapes = recording->PlayCount(GameSound::KNIFE_SCRAPE);
    EXPECT_GE(scrapes, 3) << "the bot lifts its finger now and then";
    int scrapeStops = 0;
    for (const AudioEvent& e : recording->events())
        scrapeStops += e.kind == AudioEvent::Kind::Stop && e.name == GameSound::KNIFE_SCRAPE;
    EXPECT_EQ(scrapes, scrapeStops);
    // Its pitch follows the knife: the plays of a run do not all start at one pitch.
    float low = 10.0f, high = 0.0f;
    for (const AudioEvent& e : recording->Plays(GameSound::KNIFE_SCRAPE)) {
        low = std::min(low, e.pitch);
        high = std::max(high, e.pitch);
    }
    EXPECT_LT(low, high);

    ASSERT_GT(thrown, 3);
    EXPECT_EQ(thrown, recording->PlayCount(GameSound::STRIP_BREAK)) << "one break per strip thrown";
    EXPECT_EQ(thrown, recording->PlayCount(GameSound::STRIP_LAND)) << "one landing per strip in the bin";
    for (const auto& strip : TrashManager::instance->oldPeels) EXPECT_TRUE(strip->landed);

    // The stars only fall, and each fall sounds: three at the start, the completion's at the end.
    EXPECT_EQ(3 - PeelGameManager::instance->timingStars(), recording->PlayCount(GameSound::STAR_LOSS));

    const std::vector<AudioEvent> fanfares = recording->Plays(GameSound::FANFARE);
    ASSERT_EQ(1u, fanfares.size());
    EXPECT_NEAR(levelEndTime, fanfares[0].time, FRAME + 1e-9);
    EXPECT_LE(recording->PeakVoices(), audio->voiceLimit());
    EXPECT_EQ(1, recording->PlayCount(GameSound::MUSIC));
    EXPECT_GE(engine::Haptics::pulseCount(), thrown + 1) << "a pulse per break and one at the end";
}

TEST_F(LevelSoundTest, WithSoundAndMusicOffNothingIsPlayedAndNothingPulsesWithHapticsOff) {
    GameSettings::SoundActive().SetValue(false);
    GameSettings::MusicActive().SetValue(false);
    GameSettings::HapticActive().SetValue(false);
    LoadLevel1();
    PlayLevel(900);
    ASSERT_GT(thrown, 0) << "strips were cut and thrown";
    EXPECT_TRUE(recording->Plays().empty()) << recording->Plays().front().name;
    EXPECT_EQ(0, engine::Haptics::pulseCount());
}

// ============================================================================================
// Pause
// ============================================================================================

class PauseTest : public LevelSoundTest {
protected:
    PauseTest() { engine::Input::SetSource(&script); }

    void Pointer(InputEventType type, engine::Vector2 at) {
        script.Add(InputEvent::Pointer(world->time().realtimeSinceStartup + FRAME * 0.5, type, at));
    }
    void Tap(engine::Vector2 at) {
        Pointer(InputEventType::PointerDown, at);
        Step();
        Pointer(InputEventType::PointerUp, at);
        Step(2);
    }

    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
        bool operator==(const Pose&) const = default;
    };
    // Every live object's local pose, by object.
    std::vector<std::pair<const engine::GameObject*, Pose>> Poses() const {
        std::vector<std::pair<const engine::GameObject*, Pose>> poses;
        for (const engine::GameObject* o : world->LiveObjects()) {
            const engine::Transform* t = o->transform();
            poses.push_back({o, {t->localPosition(), t->localRotation(), t->localScale()}});
        }
        return poses;
    }

    engine::ScriptedInput script;
};

TEST_F(PauseTest, TheGearPausesAPeelForFiveSecondsWithNothingMovingAndEscapeResumesIt) {
    static constexpr engine::Vector2 GEAR{985.0f, 1675.0f}; // the gear under the coin counter
    LoadLevel1();
    // A finger drags the blade down the apple's left front, as in the sandbox.
    engine::Vector2 finger(470.0f, 1000.0f);
    Pointer(InputEventType::PointerDown, finger);
    Step();
    for (int i = 0; i < 90; ++i) {
        finger.y -= 3.0f;
        Pointer(InputEventType::PointerMove, finger);
        Step();
    }
    Pointer(InputEventType::PointerUp, finger);
    Step(5);
    const PeelGameManager& stage = *PeelGameManager::instance;
    ASSERT_GT(stage.levelStartTime, 0.0f) << "the peel timer runs";
    const engine::Transform& turntable = *PeelableController::instance->transform()->parent();

    Tap(GEAR);
    const engine::GameObject* settings = world->Find("settings"); // the level scene's entry
    ASSERT_TRUE(settings);
    const SettingsPanel* panel = settings->GetComponent<SettingsPanel>();
    ASSERT_TRUE(panel && panel->isOpen());
    ASSERT_TRUE(GamePause::paused());
    Step(2); // the frame that paused has passed
    const float gameTime = engine::Time::time();
    const float timer = stage.timeSpent();
    const engine::Quaternion turn = turntable.rotation();
    const float progress = MeshPeeler::instance->currentProgress;
    const int tweens = world->GetService<engine::TweenManager>().activeCount();
    EXPECT_GT(tweens, 0) << "something is tweening: the tutorial prompt's pulse";
    const auto poses = Poses();

    // Five seconds of frames, with a finger dragging over the fruit all the while.
    Pointer(InputEventType::PointerDown, {470.0f, 1000.0f});
    for (int i = 0; i < 300; ++i) {
        Pointer(InputEventType::PointerMove, {470.0f, 1000.0f - float(i)});
        Step();
    }
    Pointer(InputEventType::PointerUp, {470.0f, 700.0f});
    Step();
    EXPECT_EQ(gameTime, engine::Time::time());
    EXPECT_EQ(timer, stage.timeSpent());
    EXPECT_EQ(turn, turntable.rotation());
    EXPECT_EQ(progress, MeshPeeler::instance->currentProgress) << "the knife ignored the finger";
    EXPECT_EQ(tweens, world->GetService<engine::TweenManager>().activeCount());
    const auto after = Poses();
    ASSERT_EQ(poses.size(), after.size());
    for (std::size_t i = 0; i < poses.size(); ++i)
        EXPECT_TRUE(poses[i] == after[i]) << poses[i].first->name << " moved while paused";

    script.AddKeyPress(world->time().realtimeSinceStartup + FRAME * 0.5, engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(GamePause::paused());
    Step(60);
    // The frame that read Escape still ran at a time scale of 0: 61 frames of time since.
    EXPECT_NEAR(gameTime + 61.0f * float(FRAME), engine::Time::time(), 1e-3f);
    EXPECT_FALSE(turn == turntable.rotation()) << "the fruit turns again";
    EXPECT_GE(stage.timeSpent(), timer);
}

TEST_F(PauseTest, EscapeWithTheFingerDownHoldsTheKnifeAndItsScrape) {
    LoadLevel1();
    engine::Vector2 finger(470.0f, 1000.0f);
    Pointer(InputEventType::PointerDown, finger);
    Step();
    for (int i = 0; i < 60; ++i) {
        finger.y -= 3.0f;
        Pointer(InputEventType::PointerMove, finger);
        Step();
    }
    ASSERT_TRUE(audio->IsHeld(GameSound::KNIFE_SCRAPE));
    script.AddKeyPress(world->time().realtimeSinceStartup + FRAME * 0.5, engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(GamePause::paused());
    const float progress = MeshPeeler::instance->currentProgress;
    for (int i = 0; i < 120; ++i) {
        finger.x += 2.0f;
        Pointer(InputEventType::PointerMove, finger);
        Step();
    }
    EXPECT_EQ(progress, MeshPeeler::instance->currentProgress) << "the knife cut while paused";
    EXPECT_FALSE(audio->IsHeld(GameSound::KNIFE_SCRAPE));
}

TEST_F(LevelSoundTest, TheLevelInterfacesButtonsClick) {
    LoadLevel1();
    Step(2);
    const InterfaceClicks* clicks = world->Find("settings")->GetComponent<InterfaceClicks>();
    ASSERT_TRUE(clicks);
    EXPECT_EQ(3, clicks->subscribed()) << "next level, retry and minimise";
    // The retry button waits on the inactive completion panel.
    engine::Button* retry = nullptr;
    for (engine::GameObject* o : world->LiveObjects())
        if (o->name == "Retry Button") retry = o->GetComponent<engine::Button>();
    ASSERT_TRUE(retry);
    retry->onClick.Invoke();
    EXPECT_EQ(1, recording->PlayCount(GameSound::CLICK));
}

TEST_F(PauseTest, ThePanelsTogglesStoreTheSwitchesAndApplyThemAtOnce) {
    LoadLevel1();
    Step(5);
    Tap({985.0f, 1675.0f});
    ASSERT_TRUE(GamePause::paused());
    Tap({770.0f, 1190.0f}); // sound
    Tap({770.0f, 1040.0f}); // music
    Tap({770.0f, 890.0f});  // vibration
    EXPECT_EQ(0, engine::Prefs::GetInt("SOUND_ACTIVE", -1));
    EXPECT_EQ(0, engine::Prefs::GetInt("MUSIC_ACTIVE", -1));
    EXPECT_EQ(0, engine::Prefs::GetInt("HAPTIC_ACTIVE", -1));
    EXPECT_FALSE(audio->effectsEnabled());
    EXPECT_FALSE(audio->musicPlaying());
    Tap({540.0f, 660.0f}); // resume
    EXPECT_FALSE(GamePause::paused());
    Tap({985.0f, 1675.0f});
    Tap({770.0f, 1190.0f});
    EXPECT_EQ(1, engine::Prefs::GetInt("SOUND_ACTIVE", -1));
    EXPECT_TRUE(audio->effectsEnabled());
    EXPECT_EQ(2, recording->PlayCount(GameSound::CLICK)) << "the gear's first click, then none until sound came back";
}

} // namespace
