// The software mixer: voices end when their clip does (sooner at a higher pitch), loops go
// on, stops fade instead of clicking, bus and master gains apply, and however many loud
// voices pile up the output never reaches -1 dBFS.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioMixer;

// Mixes clips of one constant value, mostly at 1000 frames a second, so that a frame lasts a
// millisecond and each output sample shows directly the level of the voices at that moment. Start
// gives a clip a voice, and voices move on only as MixFrames pulls output, so the tests look at
// them between those calls.
std::shared_ptr<const AudioClip> Constant(float value, int frames, int rate = 1000) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->sampleRate = rate;
    clip->samples.assign(std::size_t(frames), value);
    return clip;
}

// The length of the buffer decides how far the voices advance: frames times channels, interleaved.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(std::size_t(frames) * std::size_t(mixer.channels()));
    mixer.Mix(out);
    return out;
}

float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

TEST(AudioMixer, AVoiceEndsWithItsClipAndAHigherPitchEndsItSooner) {
    AudioMixer mixer(1000, 1);
    const engine::VoiceId normal = mixer.Start(Constant(0.5f, 100), {});
    const engine::VoiceId fast = mixer.Start(Constant(0.1f, 100), {1.0f, 2.0f, false, AudioBus::Effects});
    EXPECT_EQ(2, mixer.ActiveVoices(AudioBus::Effects));
    const std::vector<float> first = MixFrames(mixer, 60);
    // Both voices still sound at frame 10: 0.5 + 0.1.
    EXPECT_NEAR(0.6f, first[10], 1e-4f);
    EXPECT_TRUE(mixer.IsPlaying(normal));
    EXPECT_FALSE(mixer.IsPlaying(fast)) << "100 frames at double speed last 50";
    MixFrames(mixer, 60);
    EXPECT_FALSE(mixer.IsPlaying(normal));
    EXPECT_EQ(0, mixer.ActiveVoices(AudioBus::Effects));
}

TEST(AudioMixer, ALoopPlaysOnAndAStopFadesOutWithinTheRamp) {
    AudioMixer mixer(1000, 1);
    const engine::VoiceId loop = mixer.Start(Constant(0.4f, 10), {1.0f, 1.0f, true, AudioBus::Effects});
    // Fifty times round the ten-frame clip.
    MixFrames(mixer, 500);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(loop);
    // The voice counts as stopped at once, although its fade is still mixed into the next frames.
    EXPECT_FALSE(mixer.IsPlaying(loop));
    const std::vector<float> tail = MixFrames(mixer, 20);
    // No step from 0.4 to 0: the first samples after the stop still carry most of the level.
    EXPECT_GT(tail[0], 0.3f);
    EXPECT_LT(tail[2], tail[1]);
    EXPECT_LT(tail[1], tail[0]);
    // At this rate the 8 ms ramp is 8 frames, so the last of 20 is silent.
    EXPECT_EQ(0.0f, tail.back()) << "gone within the 8 ms ramp";
}

TEST(AudioMixer, BusAndMasterGainsMultiply) {
    AudioMixer mixer(1000, 2);
    mixer.SetMasterGain(0.5f);
    mixer.SetBusGain(AudioBus::Music, 0.5f);
    mixer.Start(Constant(0.4f, 100), {1.0f, 1.0f, true, AudioBus::Music});
    mixer.Start(Constant(0.2f, 100), {1.0f, 1.0f, true, AudioBus::Effects});
    const std::vector<float> out = MixFrames(mixer, 10);
    // Music passes both gains and effects only the master: (0.2 + 0.2) x 0.5 = 0.2. Samples 4 and
    // 5 are the two channels of frame 2.
    EXPECT_NEAR((0.4f * 0.5f + 0.2f) * 0.5f, out[4], 1e-4f);
    EXPECT_EQ(out[4], out[5]) << "both channels carry the mono mix";
}

TEST(AudioMixer, ManyLoudVoicesNeverReachMinusOneDecibel) {
    AudioMixer mixer(1000, 1);
    // These twenty cancel out in pairs. The next twenty add up to 18, far above the limit of about
    // 0.891.
    for (int i = 0; i < 20; ++i) mixer.Start(Constant(i % 2 ? 0.9f : -0.9f, 50), {});
    for (int i = 0; i < 20; ++i) mixer.Start(Constant(0.9f, 50), {});
    const float peak = Peak(MixFrames(mixer, 50));
    EXPECT_GT(peak, 0.8f) << "loud is still loud";
    EXPECT_LT(peak, std::pow(10.0f, -1.0f / 20.0f));
    AudioMixer quiet(1000, 1);
    quiet.Start(Constant(0.5f, 50), {});
    EXPECT_FLOAT_EQ(0.5f, MixFrames(quiet, 10)[3]) << "levels under the knee pass unchanged";
}

TEST(AudioMixer, TheOldestOneShotIsTheFirstStartedThatDoesNotLoop) {
    AudioMixer mixer(1000, 1);
    // Started first, but a loop, so the search has to pass over it.
    mixer.Start(Constant(0.1f, 100), {1.0f, 1.0f, true, AudioBus::Effects});
    const engine::VoiceId first = mixer.Start(Constant(0.1f, 100), {});
    mixer.Start(Constant(0.1f, 100), {});
    EXPECT_EQ(first, mixer.OldestOneShot(AudioBus::Effects));
    // Zero is the id that stands for no voice.
    EXPECT_EQ(0u, mixer.OldestOneShot(AudioBus::Music));
    EXPECT_EQ(0u, mixer.Start(Constant(0.1f, 0), {})) << "an empty clip plays nothing";
}

} // namespace
