/*
 * Turns sound names into mixer voices and tells the backend what started and stopped. Play, Hold
 * and StartMusic share one path: check the switch and open_, look the clip up, start a voice, then
 * Report it. Effects also pass MakeRoom first, while music takes no part in the voice limit.
 * Advance closes each frame: it releases holds that were not renewed, moves the clock that stamps
 * events, then lets the backend pull the mix.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// The limit is at least 1: with 0, MakeRoom would find the bus full even when nothing plays, and
// every effect would be refused.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, int voiceLimit, int outputRate)
    : backend_(std::move(backend)), mixer_(outputRate, 2), voiceLimit_(std::max(1, voiceLimit)) {}

AudioSystem::~AudioSystem() {
    // Uninstalls only itself, so a system installed later stays in place.
    if (Audio::system() == this) Audio::Install(nullptr);
    // mixer_ is declared after backend_ and so is destroyed before it. Closing here ends the
    // backend's pulling while the mixer still exists.
    if (open_) backend_->Close();
}

bool AudioSystem::Open(std::string& error) {
    open_ = backend_ && backend_->Open(mixer_, error);
    return open_;
}

// ============================================================================================
// Clips
// ============================================================================================

int AudioSystem::LoadSounds(const fs::path& folder, std::vector<std::string>& problems) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        problems.push_back(fmt::format("{0}: no sounds folder", folder.string()));
        return 0;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".wav") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the same load order and the same order of
    // problems on every machine.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        AudioClip clip;
        std::string error;
        if (!in || !DecodeWav(bytes.str(), clip, error)) {
            // An empty error means the stream failed before DecodeWav ran, since the decoder sets
            // a message whenever it returns false.
            problems.push_back(fmt::format("{0}: {1}", file.string(), error.empty() ? "cannot be read" : error));
            continue;
        }
        clip.name = file.stem().string();
        AddClip(std::move(clip));
        ++loaded;
    }
    return loaded;
}

void AudioSystem::AddClip(AudioClip clip) {
    // Copied first, because the clip and its name are moved away on the next line. A clip of the
    // same name is replaced; a voice already playing keeps the old one through its own shared_ptr.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

bool AudioSystem::HasClip(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

double AudioSystem::ClipSeconds(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? 0.0 : it->second->seconds();
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Each missing name is remembered, so a Hold repeated every frame for an unknown clip logs one
    // warning, not one per frame.
    if (std::find(missingLogged_.begin(), missingLogged_.end(), name) == missingLogged_.end()) {
        missingLogged_.emplace_back(name);
        Log::Warning("Audio: no sound named '{0}'", name);
    }
    return nullptr;
}

// ============================================================================================
// Effects
// ============================================================================================

float AudioSystem::Vary(float value, float fraction) {
    // Returns before the random state moves, so plays without variation do not change the sequence
    // that varied plays draw.
    if (fraction <= 0.0f) return value;
    // xorshift64*: cheap, seeded once, and separate from the game's random source.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    const std::uint64_t r = randomState_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the quotient cannot round up to 1. With value 0.8
    // and fraction 0.1, a unit of 0 gives 0.72, 0.5 gives 0.8, and values near 1 approach 0.88.
    const float unit = float(r >> 40) / float(1u << 24); // [0, 1)
    return value * (1.0f + fraction * (2.0f * unit - 1.0f));
}

// A stopped voice leaves the active count at once although it still fades, so each pass frees one
// place: with 12 of 12 active, one stop is enough. Loops are not stolen; when only they remain,
// the new sound is refused.
bool AudioSystem::MakeRoom() {
    while (mixer_.ActiveVoices(AudioBus::Effects) >= voiceLimit_) {
        const VoiceId oldest = mixer_.OldestOneShot(AudioBus::Effects);
        if (!oldest) return false;
        mixer_.Stop(oldest);
    }
    return true;
}

// Called after the mixer has changed, so the count includes a voice just started and leaves out
// one just stopped. The count is of effect voices even when the event concerns music.
void AudioSystem::Report(AudioEvent::Kind kind, std::string_view name, AudioBus bus, const VoiceParams& p) {
    if (!open_) return;
    backend_->OnEvent({kind, clock_, std::string(name), bus, p.gain, p.pitch, p.loop,
                       mixer_.ActiveVoices(AudioBus::Effects)});
}

VoiceId AudioSystem::Play(std::string_view name, const PlayOptions& options) {
    if (!effectsOn_ || !open_) return 0;
    std::shared_ptr<const AudioClip> clip = Clip(name);
    // The clip is checked before MakeRoom, so that an unknown name does not cost a playing sound
    // its voice.
    if (!clip || !MakeRoom()) return 0;
    VoiceParams p;
    p.gain = std::max(0.0f, Vary(options.volume, options.volumeVariation));
    // The mixer needs a pitch above 0, which a variation of 1 or more could miss; the floor of
    // 0.05 keeps the rate positive.
    p.pitch = std::max(0.05f, Vary(options.pitch, options.pitchVariation));
    const VoiceId voice = mixer_.Start(std::move(clip), p);
    if (voice) Report(AudioEvent::Kind::Play, name, AudioBus::Effects, p);
    return voice;
}

VoiceId AudioSystem::Hold(std::string_view name, float volume, float pitch) {
    if (!effectsOn_ || !open_) return 0;
    const auto it = held_.find(name);
    // An entry may outlive its voice, for example after Stop(voice). Then a new loop is started
    // below and overwrites the entry.
    if (it != held_.end() && mixer_.IsPlaying(it->second.voice)) {
        mixer_.SetGain(it->second.voice, volume);
        mixer_.SetPitch(it->second.voice, pitch);
        // A renewal is not reported, so one long hold counts as a single play however many frames
        // it lasts.
        it->second.renewed = true;
        return it->second.voice;
    }
    std::shared_ptr<const AudioClip> clip = Clip(name);
    if (!clip || !MakeRoom()) return 0;
    VoiceParams p;
    p.gain = volume;
    p.pitch = pitch;
    p.loop = true;
    const VoiceId voice = mixer_.Start(std::move(clip), p);
    if (!voice) return 0;
    // Starts out renewed, so the next Advance clears the flag and keeps the voice; if no Hold
    // follows, the Advance after that stops it.
    held_[std::string(name)] = {voice, true};
    Report(AudioEvent::Kind::Play, name, AudioBus::Effects, p);
    return voice;
}

bool AudioSystem::IsHeld(std::string_view name) const {
    const auto it = held_.find(name);
    return it != held_.end() && mixer_.IsPlaying(it->second.voice);
}

void AudioSystem::Stop(VoiceId voice) {
    mixer_.Stop(voice);
}

// ============================================================================================
// Music and switches
// ============================================================================================

void AudioSystem::PlayMusic(std::string_view name, float volume) {
    if (musicName_ == name && musicPlaying()) {
        mixer_.SetGain(musicVoice_, volume);
        musicVolume_ = volume;
        return;
    }
    // Must come before the name changes, because the stop is reported under musicName_, which
    // still names the old track.
    StopMusic();
    musicName_ = std::string(name);
    musicVolume_ = volume;
    StartMusic();
}

void AudioSystem::StartMusic() {
    // PlayMusic has stored the name and volume by now, so a request made while music is off is
    // kept for SetMusicEnabled(true).
    if (!musicOn_ || !open_ || musicName_.empty()) return;
    std::shared_ptr<const AudioClip> clip = Clip(musicName_);
    if (!clip) return;
    VoiceParams p;
    p.gain = musicVolume_;
    p.loop = true;
    p.bus = AudioBus::Music;
    musicVoice_ = mixer_.Start(std::move(clip), p);
    if (musicVoice_) Report(AudioEvent::Kind::Play, musicName_, AudioBus::Music, p);
}

void AudioSystem::StopMusic() {
    if (musicVoice_) {
        mixer_.Stop(musicVoice_);
        Report(AudioEvent::Kind::Stop, musicName_, AudioBus::Music, {});
    }
    musicVoice_ = 0;
}

bool AudioSystem::musicPlaying() const {
    return musicVoice_ && mixer_.IsPlaying(musicVoice_);
}

void AudioSystem::SetEffectsEnabled(bool on) {
    if (on == effectsOn_) return;
    effectsOn_ = on;
    if (on) return;
    mixer_.StopAll(AudioBus::Effects);
    // Forgets the holds, so Advance has nothing left to release and sends no stop events for them.
    // Hold returns 0 while effects are off, so none come back until they are on again.
    held_.clear();
}

void AudioSystem::SetMusicEnabled(bool on) {
    // StartMusic does not look for a voice already playing; without this return, switching on
    // twice would start a second loop over the first.
    if (on == musicOn_) return;
    musicOn_ = on;
    if (on) {
        StartMusic();
    } else {
        const std::string name = musicName_;
        StopMusic();
        musicName_ = name; // remembered, for switching back on
    }
}

void AudioSystem::SetMasterVolume(float v) { mixer_.SetMasterGain(v); }
void AudioSystem::SetEffectsVolume(float v) { mixer_.SetBusGain(AudioBus::Effects, v); }
void AudioSystem::SetMusicVolume(float v) { mixer_.SetBusGain(AudioBus::Music, v); }

// ============================================================================================
// Frame
// ============================================================================================

void AudioSystem::Advance(double seconds) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second.renewed && mixer_.IsPlaying(it->second.voice)) {
            it->second.renewed = false;
            ++it;
            continue;
        }
        if (mixer_.IsPlaying(it->second.voice)) {
            mixer_.Stop(it->second.voice);
            // Reported before the erase, which destroys the name that it->first refers to.
            Report(AudioEvent::Kind::Stop, it->first, AudioBus::Effects, {});
        }
        it = held_.erase(it);
    }
    // The clock moves after the releases, so their stop events carry the time of the previous
    // Advance. A negative step never turns it back.
    if (seconds > 0.0) clock_ += seconds;
    if (open_) backend_->Advance(seconds);
}

void AudioSystem::Attach(World& world) {
    // Do not also call Advance by hand: a second call in the same frame would find the holds
    // unrenewed and stop them, and would count the time twice.
    world.AddHook(FramePhase::EndOfFrame, [this, &world] { Advance(world.time().unscaledDeltaTime); });
}

} // namespace engine
