/*
 * Keeps at most one rumble device open for the process and plays pulses on it. The haptic
 * subsystem is held exactly as long as the device: a search that finds none releases it again, as
 * closing does.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
SDL_Haptic* device = nullptr; // the one open device; owned here, closed by CloseDevice
}

bool Haptics::OpenDevice() {
    if (device) return true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
        SDL_Haptic* candidate = SDL_HapticOpen(i);
        if (!candidate) continue;
        // A device that opens but cannot rumble is closed again, and the search goes on.
        if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE && SDL_HapticRumbleInit(candidate) == 0)
            device = candidate;
        else
            SDL_HapticClose(candidate);
    }
    if (device) {
        const char* name = SDL_HapticName(SDL_HapticIndex(device));
        Log::Info("Haptics: {0}", name ? name : "a device without a name");
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return false;
}

void Haptics::CloseDevice() {
    if (!device) return;
    SDL_HapticClose(device);
    device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Haptics::hasDevice() {
    return device != nullptr;
}

void Haptics::Pulse(float strength, int milliseconds) {
    ++pulseCount_;
    // The lower bound matters for the cast: -1 would become 4294967295, SDL's value for an endless
    // rumble.
    if (device) SDL_HapticRumblePlay(device, std::clamp(strength, 0.0f, 1.0f), Uint32(std::max(milliseconds, 1)));
}

void Haptics::ResetForTests() {
    pulseCount_ = 0;
}

} // namespace engine
