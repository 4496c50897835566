// AudioSystem: the game's sound. It owns a bank of clips loaded by name from the content's
// sounds/ folder, the mixer and a backend (the device, silence, or a recording for tests).
// Effects play by name with per-play variation of volume and pitch, so that repeats do not
// sound mechanical; a limit of simultaneous effect voices steals the oldest one-shot when a
// new one needs room; music is one looping voice on its own bus. Master, effects and music
// volumes multiply; effects and music can each be switched off (a switched-off bus plays
// nothing at all, and a music asked for while off starts when switched on).
//
// Continuous sounds (the knife's scrape) are *held*: Hold() starts a looping voice or renews
// it, and each Advance() stops every held voice that was not renewed since the previous
// Advance, so a sound whose cause stops (the finger lifts, the scene goes) cannot hang on.
//
// The application makes one, installs it (Audio::Install) and advances it once per frame
// with the real time passed (Attach does that through the world's end-of-frame hook). Main
// thread only; the device's thread reaches only the mixer.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct PlayOptions {
    float volume = 1.0f;          // linear, before the bus volumes
    float pitch = 1.0f;           // playback-rate factor
    float volumeVariation = 0.0f; // each play scales the volume by up to this fraction either way
    float pitchVariation = 0.0f;  // the same for the pitch
};

class AudioSystem {
public:
    static constexpr int DEFAULT_VOICE_LIMIT = 12;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend, int voiceLimit = DEFAULT_VOICE_LIMIT,
                         int outputRate = 44100);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the backend; false with a message (the system then stays silent and records nothing).
    bool Open(std::string& error);

    // Loads every .wav file of `folder` as a clip named after its stem. A file that does not
    // decode is skipped, with "<file>: <reason>" added to `problems`. Returns the clips loaded.
    int LoadSounds(const std::filesystem::path& folder, std::vector<std::string>& problems);
    void AddClip(AudioClip clip);
    bool HasClip(std::string_view name) const;
    // Duration of a clip in seconds at pitch 1; 0 when unknown.
    double ClipSeconds(std::string_view name) const;

    // Plays an effect once. Returns its voice, or 0 when effects are off, the clip is unknown
    // (logged once per name) or every voice is held by a loop.
    VoiceId Play(std::string_view name, const PlayOptions& options = {});
    // Starts or renews the held loop of clip `name` with this volume and pitch (see above).
    VoiceId Hold(std::string_view name, float volume, float pitch);
    bool IsHeld(std::string_view name) const;
    void Stop(VoiceId voice);

    void PlayMusic(std::string_view name, float volume = 1.0f);
    void StopMusic();
    bool musicPlaying() const;

    void SetEffectsEnabled(bool on);
    void SetMusicEnabled(bool on);
    bool effectsEnabled() const { return effectsOn_; }
    bool musicEnabled() const { return musicOn_; }
    void SetMasterVolume(float v);
    void SetEffectsVolume(float v);
    void SetMusicVolume(float v);

    int voiceLimit() const { return voiceLimit_; }
    int activeVoices() const { return mixer_.ActiveVoices(AudioBus::Effects); }

    // The frame's real time: releases unrenewed holds, then lets the backend pull the mix.
    void Advance(double seconds);
    // Advances with every frame of `world` (its end-of-frame hook, real frame time). The
    // system must outlive the world's frames.
    void Attach(World& world);
    double now() const { return clock_; }

    AudioMixer& mixer() { return mixer_; }
    AudioBackend& backend() { return *backend_; }

private:
    struct Held {
        VoiceId voice = 0;
        bool renewed = false;
    };

    std::shared_ptr<const AudioClip> Clip(std::string_view name);
    bool MakeRoom();
    float Vary(float value, float fraction);
    void Report(AudioEvent::Kind kind, std::string_view name, AudioBus bus, const VoiceParams& p);
    void StartMusic();

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    bool open_ = false;
    int voiceLimit_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, Held, std::less<>> held_;
    std::vector<std::string> missingLogged_;
    std::string musicName_;
    float musicVolume_ = 1.0f;
    VoiceId musicVoice_ = 0;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    double clock_ = 0.0;
    std::uint64_t randomState_ = 0x9E3779B97F4A7C15ull; // the variation's own: the game's random stays untouched
};

// The installed audio system, process-wide (main thread). Null when none: callers do nothing.
class Audio {
public:
    static void Install(AudioSystem* system) { system_ = system; }
    static AudioSystem* system() { return system_; }

private:
    static inline AudioSystem* system_ = nullptr;
};

} // namespace engine
