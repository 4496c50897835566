/*
 * Turns elapsed seconds into whole frames pulled from the mixer that Open stored, and passes them
 * to the WAV writer if it is open. Once Close drops the mixer, Advance does nothing.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

bool SilentAudioBackend::Open(AudioMixer& mixer, std::string& error) {
    mixer_ = &mixer;
    if (captureFile_.empty()) return true;
    return writer_.Open(captureFile_, mixer.outputRate(), mixer.channels(), error);
}

void SilentAudioBackend::Advance(double seconds) {
    if (!mixer_ || !(seconds > 0.0)) return;
    owedFrames_ += seconds * mixer_->outputRate();
    // At 44100 Hz a step of 0.0167 s owes 736.47 frames: 736 are mixed now and 0.47 waits for the
    // next call.
    const double whole = std::floor(owedFrames_);
    owedFrames_ -= whole;
    const auto frames = std::size_t(whole);
    buffer_.resize(frames * std::size_t(mixer_->channels()));
    mixer_->Mix(buffer_);
    framesMixed_ += static_cast<long long>(frames);
    if (writer_.isOpen()) writer_.Write(buffer_);
}

void SilentAudioBackend::Close() {
    if (writer_.isOpen()) {
        if (writer_.Close())
            Log::Info("Audio written to {0}", captureFile_.string());
        else
            Log::Error("Audio capture {0} could not be written completely", captureFile_.string());
    }
    mixer_ = nullptr;
}

} // namespace engine
