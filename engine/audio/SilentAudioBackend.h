// SilentAudioBackend: headless runs. It pulls the mixer on the main thread, as many frames as
// the real time advanced (kept exact across frames), so voices end when they would on a
// device; with a capture file it writes what a player would have heard as 16-bit stereo WAV.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavFile.h"

#include <filesystem>
#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    SilentAudioBackend() = default;
    // Writes the mix to `captureFile` (empty: nowhere).
    explicit SilentAudioBackend(std::filesystem::path captureFile) : captureFile_(std::move(captureFile)) {}

    bool Open(AudioMixer& mixer, std::string& error) override;
    void Advance(double seconds) override;
    void Close() override;
    std::string_view name() const override { return "silent"; }

    // Frames mixed so far.
    long long framesMixed() const { return framesMixed_; }

private:
    std::filesystem::path captureFile_;
    AudioMixer* mixer_ = nullptr;
    WavWriter writer_;
    std::vector<float> buffer_;
    double owedFrames_ = 0.0;
    long long framesMixed_ = 0;
};

} // namespace engine
