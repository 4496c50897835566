// The executable's sound end to end: the settings panel's switches survive a restart
// (--prefs shows them, and the next run stays silent), and a headless peel of level 1
// captured with --audio-out is ten seconds of sound that never clips (peaks below -1 dBFS).
#include "PeelplateRun.h"
#include "engine/audio/WavFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using apptest::Outcome;
using apptest::Peelplate;

// The capture as written: raw 16-bit samples (both channels) and the decoded mono clip.
struct Capture {
    engine::AudioClip clip;
    int channels = 0;
    float peak = 0.0f;
    double rms = 0.0;
};

// Decodes the file for the level figures, but takes the channel count from the raw header, because
// the decoded clip is mono.
Capture ReadCapture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Capture c;
    std::string error;
    EXPECT_TRUE(engine::DecodeWav(bytes.str(), c.clip, error)) << error;
    const std::string s = bytes.str();
    // In the usual WAV layout the channel count is a little-endian 16-bit field at offset 22, so
    // its low byte is enough for small counts. A file too short to hold it leaves 0, which fails
    // the caller's check for 2.
    if (s.size() > 24) c.channels = static_cast<unsigned char>(s[22]);
    double sum = 0.0;
    for (float v : c.clip.samples) {
        c.peak = std::max(c.peak, std::fabs(v));
        sum += double(v) * v;
    }
    // The guard avoids dividing zero by zero when nothing was decoded.
    c.rms = c.clip.samples.empty() ? 0.0 : std::sqrt(sum / double(c.clip.samples.size()));
    return c;
}

class SoundAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time out of each other's folders.
        scratch = fs::temp_directory_path() / ("pp-sound-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch / "data");
    }
    void TearDown() override { fs::remove_all(scratch); }
    // Runs within one test share this folder, which is how settings pass from one process to the
    // next.
    std::string Data() const { return "--data " + (scratch / "data").string(); }

    fs::path scratch;
};

TEST_F(SoundAppTest, ATenSecondCaptureOfALevel1PeelIsHeardAndNeverClips) {
    const fs::path wav = scratch / "peel.wav";
    // At 60 frames a second, 600 frames make the ten seconds checked below.
    const Outcome run =
        Peelplate("--headless --scene level1 --autoplay --frames 600 --seed 2 --audio-out " + wav.string() + " " + Data());
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_THAT(run.output, HasSubstr("12 sounds loaded"));
    EXPECT_THAT(run.output, HasSubstr("Audio written to " + wav.string()));
    const Capture c = ReadCapture(wav);
    EXPECT_EQ(2, c.channels);
    EXPECT_EQ(44100, c.clip.sampleRate);
    EXPECT_NEAR(10.0, c.clip.seconds(), 0.001);
    // The limit works out at about 0.891 of full scale.
    EXPECT_LT(c.peak, std::pow(10.0f, -1.0f / 20.0f)) << "peaks below -1 dBFS";
    // Silence would pass the peak check, so a lower bound on the loudness is needed too.
    EXPECT_GT(c.rms, 0.005) << "music and the knife are heard";
}

TEST_F(SoundAppTest, TheContentCheckNamesABrokenSoundAndAMissingOne) {
    EXPECT_THAT(Peelplate("--help").output, HasSubstr("--audio-out"));
    const fs::path content = scratch / "content";
    // The test damages a copy, leaving the repository's content as it is.
    fs::copy(PP_REPOSITORY_CONTENT_DIR, content, fs::copy_options::recursive);
    // A first run on the intact copy shows that the problems reported later come from the two
    // changes made below.
    const Outcome good = Peelplate("--check-content --content " + content.string());
    EXPECT_EQ(0, good.exitCode) << good.output;
    fs::remove(content / "sounds" / "coin.wav");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check starts.
    std::ofstream(content / "sounds" / "click.wav") << "not a sound";
    const Outcome bad = Peelplate("--check-content --content " + content.string());
    EXPECT_EQ(1, bad.exitCode);
    EXPECT_THAT(bad.output, HasSubstr("sounds/click.wav: not a RIFF/WAVE file"));
    EXPECT_THAT(bad.output, HasSubstr("sounds/coin.wav: missing (the game plays it)"));
    EXPECT_THAT(bad.output, HasSubstr("2 problems"));
}

TEST_F(SoundAppTest, ThePanelsSwitchesSurviveARestart) {
    // Tap the gear, switch sound and music off, close with Escape (screen pixels, origin at
    // the bottom left of the 1080x1920 picture).
    const fs::path script = scratch / "switches.txt";
    // Each line gives a time in seconds, an action and its position or key. The last one, at 1.4
    // s, falls well within the two seconds that 120 frames last.
    std::ofstream(script) << "0.5 down 985 1675\n0.55 up 985 1675\n"
                             "0.8 down 770 1190\n0.85 up 770 1190\n"
                             "1.1 down 770 1040\n1.15 up 770 1040\n"
                             "1.4 key Escape\n";
    const Outcome first = Peelplate("--headless --scene level1 --frames 120 --input " + script.string() + " " + Data());
    ASSERT_EQ(0, first.exitCode) << first.output;
    EXPECT_THAT(first.output, HasSubstr("Game paused"));
    EXPECT_THAT(first.output, HasSubstr("Game resumed"));

    const Outcome prefs = Peelplate("--prefs " + Data());
    ASSERT_EQ(0, prefs.exitCode) << prefs.output;
    // The output also carries stderr, so parsing starts at the first bracket of the array. Without
    // one, substr throws and the test fails.
    const auto entries = nlohmann::json::parse(prefs.output.substr(prefs.output.find('[')));
    const auto valueOf = [&](const std::string& key) {
        for (const auto& e : entries)
            if (e["key"] == key) return e["value"].get<int>();
        // A key that is absent gives -1, which cannot be mistaken for a switch stored as 0.
        return -1;
    };
    EXPECT_EQ(0, valueOf("SOUND_ACTIVE"));
    EXPECT_EQ(0, valueOf("MUSIC_ACTIVE"));
    // The script never taps vibration, so it must still be on.
    EXPECT_EQ(1, valueOf("HAPTIC_ACTIVE"));

    // The next run keeps them: a peel with the sound and the music off is silence.
    const fs::path wav = scratch / "quiet.wav";
    // Passing the same data folder is what makes this a restart rather than a fresh start.
    const Outcome second =
        Peelplate("--headless --scene level1 --autoplay --frames 300 --audio-out " + wav.string() + " " + Data());
    ASSERT_EQ(0, second.exitCode) << second.output;
    const Capture c = ReadCapture(wav);
    // An empty capture would also have a peak of 0, so the length is checked before the silence.
    EXPECT_NEAR(5.0, c.clip.seconds(), 0.001);
    EXPECT_EQ(0.0f, c.peak);
}

} // namespace
