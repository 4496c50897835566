// AudioBackend: where the mixed sound goes. The SDL_mixer backend plays it on the device (the
// device pulls from the mixer on its own thread); the silent backend pulls it frame by frame
// on the main thread and can write it to a WAV file; the recording backend, for tests, is the
// silent one that also keeps a list of what was played and when.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <string>
#include <string_view>

namespace engine {

// One play or stop, as the audio system saw it.
struct AudioEvent {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    double time = 0.0;       // seconds of the audio system's clock (real time advanced)
    std::string name;        // the clip
    AudioBus bus = AudioBus::Effects;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int activeVoices = 0;    // effect voices active right after the event
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts taking sound from `mixer`, which outlives the backend's use of it (Close).
    virtual bool Open(AudioMixer& mixer, std::string& error) = 0;
    // The main thread's frame: `seconds` of real time have passed.
    virtual void Advance(double seconds) { (void)seconds; }
    virtual void Close() {}
    // Told of every play and stop (after the mixer has it).
    virtual void OnEvent(const AudioEvent& event) { (void)event; }
    virtual std::string_view name() const = 0;
};

} // namespace engine
