// AudioClip: one decoded sound, mono samples in [-1, 1] at its own sample rate. Clips are
// shared (std::shared_ptr<const AudioClip>) between the sound bank and the voices playing
// them, so unloading a bank never pulls samples from under a voice.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;          // the file's stem: "strip_break"
    int sampleRate = 44100;    // frames per second
    std::vector<float> samples; // mono

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

} // namespace engine
