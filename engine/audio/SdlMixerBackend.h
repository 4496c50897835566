// SdlMixerBackend: plays the mix on the audio device through SDL2_mixer. SDL_mixer opens the
// device (44.1 kHz, 16-bit stereo, converting where the device differs) and pulls our mix
// through its music hook, on SDL's audio thread; the mixer's lock keeps that safe.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    ~SdlMixerBackend() override;
    bool Open(AudioMixer& mixer, std::string& error) override;
    void Close() override;
    std::string_view name() const override { return "SDL_mixer"; }

private:
    static void Fill(void* self, unsigned char* stream, int bytes);

    AudioMixer* mixer_ = nullptr;
    bool open_ = false;
};

} // namespace engine
