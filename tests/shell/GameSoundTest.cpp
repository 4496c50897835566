// The game's sound moments over the recording backend: a burst of 100 coins chimes at a
// limited rate, rising through a pentatonic run, and with the strips breaking and landing
// at the same time the voices never exceed the limit; the moments that are felt pulse only
// while haptics are on; with no audio system installed every moment is harmless.
#include "shell/GameSettings.h"
#include "shell/GameSound.h"

#include "drav/HardData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::AudioEvent;

class GameSoundTest : public ::testing::Test {
protected:
    GameSoundTest() {
        engine::Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        GameSettings::ResetForTests();
        GameSound::ResetForTests();
        engine::Haptics::ResetForTests();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        recording = backend.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(backend), 8);
        std::string error;
        EXPECT_TRUE(audio->Open(error)) << error;
        for (std::string_view name : {GameSound::COIN, GameSound::STRIP_BREAK, GameSound::STRIP_LAND, GameSound::FANFARE,
                                      GameSound::SLICE_CHOP, GameSound::KNIFE_SCRAPE, GameSound::MUSIC}) {
            engine::AudioClip clip;
            clip.name = std::string(name);
            clip.samples.assign(44100 / 2, 0.1f); // half a second each
            audio->AddClip(std::move(clip));
        }
        engine::Audio::Install(audio.get());
    }
    ~GameSoundTest() override {
        audio.reset();
        GameSettings::ResetForTests();
        engine::Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
    }
    void Frame() { audio->Advance(1.0 / 60.0); }

    engine::RecordingAudioBackend* recording = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
};

TEST_F(GameSoundTest, AHundredCoinsChimeAtALimitedRateWithinTheVoiceLimit) {
    // A coin lands every frame while strips break and land and the knife scrapes.
    for (int frame = 0; frame < 100; ++frame) {
        GameSound::CoinPickup();
        if (frame % 3 == 0) GameSound::StripBreak();
        if (frame % 4 == 0) GameSound::StripLanded();
        GameSound::KnifeScrape(2.0f);
        Frame();
    }
    const std::vector<AudioEvent> coins = recording->Plays(GameSound::COIN);
    ASSERT_GE(coins.size(), 15u);
    EXPECT_LT(coins.size(), 100u) << "rate-limited";
    for (std::size_t i = 1; i < coins.size(); ++i) {
        EXPECT_GE(coins[i].time - coins[i - 1].time, GameSound::COIN_MIN_INTERVAL - 1e-6);
        // Each chime of the burst a step up the run, until the run starts over.
        EXPECT_TRUE(i % 8 == 0 || coins[i].pitch > coins[i - 1].pitch) << i;
    }
    EXPECT_LE(recording->PeakVoices(), audio->voiceLimit());
    EXPECT_EQ(audio->voiceLimit(), recording->PeakVoices()) << "the burst did fill every voice";
    EXPECT_TRUE(audio->IsHeld(GameSound::KNIFE_SCRAPE)) << "the held scrape is never the one stolen";

    // After a pause the next burst starts at the bottom of the run again.
    for (int i = 0; i < 60; ++i) Frame();
    GameSound::CoinPickup();
    EXPECT_EQ(coins.front().pitch, recording->Plays(GameSound::COIN).back().pitch);
}

TEST_F(GameSoundTest, TheSkinChoosesTheScrapesColour) {
    audio->AddClip({std::string(GameSound::KNIFE_SCRAPE_FUZZY), 44100, std::vector<float>(4410, 0.1f)});
    struct Case {
        const char* fruit;
        std::string_view clip;
    };
    for (const Case& c : {Case{"kiwi", GameSound::KNIFE_SCRAPE_FUZZY}, Case{"potato", GameSound::KNIFE_SCRAPE_DULL},
                          Case{"apple", GameSound::KNIFE_SCRAPE}, Case{"mango", GameSound::KNIFE_SCRAPE},
                          Case{"", GameSound::KNIFE_SCRAPE}}) {
        GameSound::SetSkin(c.fruit);
        EXPECT_EQ(c.clip, GameSound::scrapeClip()) << c.fruit;
    }
    GameSound::SetSkin("kiwi");
    GameSound::KnifeScrape(1.0f);
    EXPECT_TRUE(audio->IsHeld(GameSound::KNIFE_SCRAPE_FUZZY));
    EXPECT_FALSE(audio->IsHeld(GameSound::KNIFE_SCRAPE));
}

TEST_F(GameSoundTest, TheFeltMomentsPulseOnlyWhileHapticsAreOn) {
    GameSound::StripBreak();
    GameSound::SliceChop();
    GameSound::LevelComplete();
    GameSound::StripLanded(); // heard, not felt
    EXPECT_EQ(3, engine::Haptics::pulseCount());
    GameSettings::HapticActive().SetValue(false);
    GameSound::StripBreak();
    GameSound::SliceChop();
    GameSound::LevelComplete();
    EXPECT_EQ(3, engine::Haptics::pulseCount());
    EXPECT_EQ(0, engine::Prefs::GetInt("HAPTIC_ACTIVE", -1));
}

TEST_F(GameSoundTest, WithSoundOffTheMomentsPlayNothingAndWithoutAnAudioSystemNothingBreaks) {
    GameSettings::SoundActive().SetValue(false);
    GameSound::ApplySettings();
    GameSound::StripBreak();
    GameSound::CoinPickup();
    GameSound::KnifeScrape(1.0f);
    GameSound::LevelComplete();
    Frame();
    for (const AudioEvent& e : recording->Plays()) EXPECT_EQ(engine::AudioBus::Music, e.bus) << e.name;
    EXPECT_EQ(2, engine::Haptics::pulseCount()) << "haptics have their own switch";

    engine::Audio::Install(nullptr);
    GameSound::StripBreak();
    GameSound::KnifeScrape(1.0f);
    GameSound::ApplySettings();
}

} // namespace
