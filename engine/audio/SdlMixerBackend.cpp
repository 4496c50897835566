#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace engine {

namespace {
constexpr int CHUNK_FRAMES = 1024; // about 23 ms at 44.1 kHz
}

SdlMixerBackend::~SdlMixerBackend() {
    Close();
}

bool SdlMixerBackend::Open(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // No changes allowed: SDL converts to whatever the device wants, we always hand S16 stereo.
    if (Mix_OpenAudioDevice(mixer.outputRate(), AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = &mixer;
    open_ = true;
    Mix_HookMusic(&SdlMixerBackend::Fill, this);
    return true;
}

void SdlMixerBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlMixerBackend*>(self);
    const int samples = bytes / int(sizeof(std::int16_t));
    // The audio thread's own buffer: allocated once per thread, reused for every callback.
    thread_local std::vector<float> mix;
    mix.assign(std::size_t(samples), 0.0f);
    if (backend->mixer_ && backend->mixer_->channels() == 2) backend->mixer_->Mix(mix);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    for (int i = 0; i < samples; ++i) out[i] = std::int16_t(mix[std::size_t(i)] * 32767.0f);
}

void SdlMixerBackend::Close() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    mixer_ = nullptr;
}

} // namespace engine
