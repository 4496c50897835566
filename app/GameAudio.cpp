/*
 * Builds the sound system of a run, fills it from the content's sounds folder and ties it to a
 * world. OpenAudio comes first and falls back from one backend to the next until one opens;
 * StartAudio then takes the result. CheckSounds stands apart: it loads the same folder through a
 * silent system of its own and adds to the caller's problem list.
 */
#include "app/GameAudio.h"

#include "shell/GameSound.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"

#include <fmt/format.h>

namespace app {

namespace {

// Null when the backend does not open, with the reason in `error`. The system owns the backend by
// then, so both go together and the next attempt starts afresh.
std::unique_ptr<engine::AudioSystem> Opened(std::unique_ptr<engine::AudioBackend> backend, std::string& error) {
    auto audio = std::make_unique<engine::AudioSystem>(std::move(backend));
    if (!audio->Open(error)) return nullptr;
    return audio;
}

} // namespace

std::unique_ptr<engine::AudioSystem> OpenAudio(const Options& o) {
    std::string error;
    std::unique_ptr<engine::AudioSystem> audio;
    if (!o.headless) {
        if (!o.audioOut.empty()) engine::Log::Warning("--audio-out is for headless runs; the window plays on the device");
        audio = Opened(std::make_unique<engine::SdlMixerBackend>(), error);
        if (!audio) engine::Log::Warning("No sound device ({0}): the game runs silent", error);
        if (engine::Haptics::OpenDevice()) engine::Log::Info("Haptics ready");
    }
    if (!audio) {
        audio = Opened(std::make_unique<engine::SilentAudioBackend>(o.audioOut), error);
        if (!audio) {
            engine::Log::Error("Audio capture not possible: {0}", error);
            // Last resort: a silent backend without an output file, so a capture that cannot be
            // made costs the recording and not the run.
            audio = Opened(std::make_unique<engine::SilentAudioBackend>(), error);
        }
    }
    engine::Log::Info("Audio: {0}", audio->backend().name());
    std::vector<std::string> problems;
    const int loaded = audio->LoadSounds(engine::Application::contentPath() / "sounds", problems);
    for (const std::string& problem : problems) engine::Log::Error("Sound not loaded: {0}", problem);
    engine::Log::Info("{0} sounds loaded", loaded);
    return audio;
}

int CheckSounds(std::vector<std::string>& problems) {
    engine::AudioSystem audio(std::make_unique<engine::SilentAudioBackend>());
    const std::filesystem::path folder = engine::Application::contentPath() / "sounds";
    // The list may arrive with problems of other checks, so only its growth counts as failed
    // files: 5 lines before and 7 after make 2. The missing clips below are added after that and
    // stay out of the number returned.
    const std::size_t before = problems.size();
    const int loaded = audio.LoadSounds(folder, problems);
    const int failed = int(problems.size() - before);
    for (std::string_view name : GameSound::ALL_CLIPS)
        if (!std::filesystem::exists(folder / fmt::format("{0}.wav", name)))
            problems.push_back(fmt::format("{0}/{1}.wav: missing (the game plays it)", folder.string(), name));
    return loaded + failed;
}

void StartAudio(engine::AudioSystem& audio, engine::World& world) {
    // The world and the installed pointer both refer to the caller's object; the settings come
    // last, once there is an installed system for them to act on.
    audio.Attach(world);
    engine::Audio::Install(&audio);
    GameSound::ApplySettings();
}

} // namespace app
