// AudioMixer: the software mixer every backend pulls from. It holds the playing voices (a
// clip, a position, gain and pitch, looping or not, on the effects or the music bus), mixes
// them into interleaved float frames at the output rate, applies the master and bus gains
// and a soft limiter that keeps every sample below -1 dBFS, and drops voices that ended.
//
// Gain changes and stops ramp over a few milliseconds, so that a voice cut short (the knife's
// scrape when the finger lifts) ends without a click. Pitch is a playback-rate factor
// (2 = an octave up, shorter); the clip's own sample rate is resampled linearly.
//
// Thread safety: an SDL device pulls Mix() from its own audio thread; every public method
// takes the mixer's lock, so the main thread may start and stop voices at any time.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

enum class AudioBus { Effects = 0, Music = 1 };

// 0 is no voice.
using VoiceId = std::uint32_t;

struct VoiceParams {
    float gain = 1.0f;  // linear
    float pitch = 1.0f; // playback-rate factor, > 0
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
};

class AudioMixer {
public:
    static constexpr float PEAK_LIMIT = 0.89f;      // -1 dBFS is 0.8913
    static constexpr float RAMP_SECONDS = 0.008f;   // gain ramps and stops

    explicit AudioMixer(int outputRate = 44100, int channels = 2);

    int outputRate() const { return outputRate_; }
    int channels() const { return channels_; }

    // Starts a voice; 0 when the clip is empty.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    // Fades the voice out and drops it; nothing for an ended or unknown voice.
    void Stop(VoiceId voice);
    void StopAll(AudioBus bus);
    void SetGain(VoiceId voice, float gain);
    void SetPitch(VoiceId voice, float pitch);
    // Playing and not being stopped.
    bool IsPlaying(VoiceId voice) const;
    // Voices playing on the bus, those fading out after a stop not counted.
    int ActiveVoices(AudioBus bus) const;
    // The longest-playing active voice of the bus that does not loop; 0 if none.
    VoiceId OldestOneShot(AudioBus bus) const;

    void SetMasterGain(float gain);
    void SetBusGain(AudioBus bus, float gain);

    // Mixes the next `out.size() / channels()` frames into `out` (overwritten).
    void Mix(std::span<float> out);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in clip frames
        float pitch = 1.0f;
        float gain = 1.0f;       // now (ramps)
        float targetGain = 1.0f; // ramps toward it
        bool loop = false;
        bool stopping = false;
        AudioBus bus = AudioBus::Effects;
        std::uint64_t startOrder = 0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Adds the voice into `mono`; false once it has ended.
    bool MixVoice(Voice& v, std::span<float> mono) const;
    static float Limit(float sample);

    mutable std::mutex mutex_;
    int outputRate_;
    int channels_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    float masterGain_ = 1.0f;
    float busGain_[2] = {1.0f, 1.0f};
    VoiceId nextId_ = 1;
    std::uint64_t order_ = 0;
};

} // namespace engine
