// The audio system over the recording backend: plays by name with their variation, the voice
// limit, held sounds that stop when no longer renewed, the switches, music, and the sound
// bank's loading of a folder with a bad file in it.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSystem;
using engine::RecordingAudioBackend;

// Plays sounds through an AudioSystem whose backend records what it is asked to do, then reads
// that record back. The fixture hands the backend over and keeps a plain pointer to look into it.
// Time moves only through Advance, a sixtieth of a second per frame, and a held sound has to be
// renewed with Hold before each frame or it stops. The loading test uses real files in a temporary
// folder instead.
AudioClip Tone(std::string name, double seconds) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = 44100;
    clip.samples.assign(std::size_t(seconds * 44100), 0.1f);
    return clip;
}

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move. From then on the system owns the backend, so this pointer is good
        // only while audio lives.
        recording = backend.get();
        // The 4 is the voice limit that the stealing test runs into.
        audio = std::make_unique<AudioSystem>(std::move(backend), 4);
        std::string error;
        EXPECT_TRUE(audio->Open(error)) << error;
        audio->AddClip(Tone("tick", 0.1));
        audio->AddClip(Tone("long", 2.0));
        // At 0.5 s and 1 s, "loop" and "tune" would run out within the tests that use them if they
        // did not repeat.
        audio->AddClip(Tone("loop", 0.5));
        audio->AddClip(Tone("tune", 1.0));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) audio->Advance(1.0 / 60.0);
    }

    RecordingAudioBackend* recording = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSystemTest, PlaysAreRecordedWithTheirTimeAndVaryWithinTheirRange) {
    // Thirty frames are half a second, the time expected of the first play.
    Frames(30);
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        audio->Play("tick", {0.5f, 1.0f, 0.2f, 0.1f});
        // Ten frames, about 0.17 s, outlast the 0.1 s clip, so the plays do not pile up against
        // the voice limit.
        Frames(10);
    }
    const std::vector<AudioEvent> plays = recording->Plays("tick");
    ASSERT_EQ(20u, plays.size());
    EXPECT_NEAR(0.5, plays[0].time, 1e-9);
    for (const AudioEvent& e : plays) {
        EXPECT_GE(e.pitch, 0.9f);
        EXPECT_LE(e.pitch, 1.1f);
        EXPECT_GE(e.gain, 0.4f);
        EXPECT_LE(e.gain, 0.6f);
        pitches.insert(e.pitch);
    }
    EXPECT_GT(pitches.size(), 15u) << "repeats differ";
}

TEST_F(AudioSystemTest, TheVoiceLimitStealsTheOldestOneShotAndNeverAHeldLoop) {
    audio->Hold("loop", 1.0f, 1.0f);
    for (int i = 0; i < 10; ++i) audio->Play("long");
    // The held loop takes one of the four voices and leaves three for "long", so from the fourth
    // play on each one ends the oldest before it.
    EXPECT_EQ(4, audio->activeVoices());
    EXPECT_EQ(4, recording->PeakVoices());
    EXPECT_EQ(10, recording->PlayCount("long")) << "each new play made room for itself";
    EXPECT_TRUE(audio->IsHeld("loop"));
}

TEST_F(AudioSystemTest, AHeldSoundLastsWhileRenewedAndStopsTheFrameItIsNot) {
    // Ninety frames are 1.5 s, three times the length of the clip. The pitch changes with every
    // renewal, which must not restart the sound either.
    for (int i = 0; i < 90; ++i) {
        audio->Hold("loop", 0.5f, 1.0f + i * 0.01f);
        Frames(1);
        ASSERT_TRUE(audio->IsHeld("loop")) << "frame " << i << ": a 0.5 s clip goes on looping";
    }
    EXPECT_EQ(1, recording->PlayCount("loop")) << "renewing does not start it again";
    // A single frame without Hold is enough to stop it.
    Frames(1);
    EXPECT_FALSE(audio->IsHeld("loop"));
    ASSERT_EQ(AudioEvent::Kind::Stop, recording->events().back().kind);
    EXPECT_EQ("loop", recording->events().back().name);
    audio->Hold("loop", 0.5f, 1.0f);
    EXPECT_EQ(2, recording->PlayCount("loop")) << "a new stroke starts it afresh";
}

TEST_F(AudioSystemTest, WithEffectsOffNothingPlaysAndMusicKeepsItsOwnSwitch) {
    audio->PlayMusic("tune", 0.5f);
    Frames(2);
    audio->Hold("loop", 1.0f, 1.0f);
    audio->SetEffectsEnabled(false);
    EXPECT_FALSE(audio->IsHeld("loop")) << "switching off silences what plays";
    // Drops the plays made before the switch, so the check below sees only what was asked for with
    // effects off.
    recording->Clear();
    audio->Play("tick");
    audio->Hold("loop", 1.0f, 1.0f);
    Frames(120);
    EXPECT_TRUE(recording->Plays().empty());
    EXPECT_TRUE(audio->musicPlaying()) << "the music loops on past its second";

    audio->SetMusicEnabled(false);
    EXPECT_FALSE(audio->musicPlaying());
    audio->PlayMusic("tune");
    EXPECT_FALSE(audio->musicPlaying());
    audio->SetMusicEnabled(true);
    EXPECT_TRUE(audio->musicPlaying()) << "the music asked for starts when switched on";
    EXPECT_EQ(AudioBus::Music, recording->Plays("tune").back().bus);
}

TEST_F(AudioSystemTest, AnUnknownSoundIsReportedOnceAndPlaysNothing) {
    // Has to be listening before the first Play, because the warning is not repeated.
    engine::LogCapture log;
    EXPECT_EQ(0u, audio->Play("nothing"));
    EXPECT_EQ(0u, audio->Play("nothing"));
    EXPECT_EQ(1, log.Count(engine::LogType::Warning, "Audio: no sound named 'nothing'"));
    EXPECT_TRUE(recording->Plays().empty());
}

TEST(AudioSystemLoading, LoadsEveryWavOfAFolderAndNamesTheFilesThatFail) {
    const auto folder = std::filesystem::temp_directory_path() / "pp_audio_bank_test";
    // The folder has a fixed name, so files left by an earlier run would change the counts
    // expected below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // 4410 samples at 44100 a second make the 0.1 s checked below.
    const std::vector<float> samples(4410, 0.2f);
    std::ofstream(folder / "chime.wav", std::ios::binary) << engine::EncodeWav(samples, 44100);
    // Starts like a WAV file but has no usable content, so it must be listed as a problem without
    // keeping chime.wav from loading.
    std::ofstream(folder / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    // Passed over rather than tried: it adds neither a sound nor a problem.
    std::ofstream(folder / "notes.txt") << "not a sound";
    AudioSystem audio(std::make_unique<RecordingAudioBackend>());
    std::vector<std::string> problems;
    EXPECT_EQ(1, audio.LoadSounds(folder, problems));
    EXPECT_TRUE(audio.HasClip("chime"));
    EXPECT_NEAR(0.1, audio.ClipSeconds("chime"), 1e-9);
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find("broken.wav")) << problems[0];
    std::filesystem::remove_all(folder);
}

} // namespace
