// The run's sound: the audio system of a game run, its backend chosen from the command line
// (the device through SDL_mixer in a window, silence or a WAV capture headless), the sounds
// of the content folder, the stored switches and the kitchen music; and the haptic device.
#pragma once

#include "app/Options.h"

#include "engine/audio/AudioSystem.h"

#include <memory>

namespace engine {
class World;
}

namespace app {

// Made before the world, which it must outlive. Never null: without a device the run is silent.
std::unique_ptr<engine::AudioSystem> OpenAudio(const Options& o);
// After the stored settings are open: advances with the world's frames, becomes the installed
// system, applies the player's switches and starts the music.
void StartAudio(engine::AudioSystem& audio, engine::World& world);
// For --check-content: every file of the sounds folder decodes and every sound the game plays
// is there. Adds one line per problem; returns the files checked.
int CheckSounds(std::vector<std::string>& problems);

} // namespace app
