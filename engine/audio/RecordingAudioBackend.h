// RecordingAudioBackend: for tests. It mixes silently like the headless backend (so voices
// end on time and the voice limit sees real counts) and keeps every play and stop.
#pragma once

#include "engine/audio/SilentAudioBackend.h"

#include <string_view>
#include <vector>

namespace engine {

class RecordingAudioBackend final : public SilentAudioBackend {
public:
    void OnEvent(const AudioEvent& event) override { events_.push_back(event); }
    std::string_view name() const override { return "recording"; }

    const std::vector<AudioEvent>& events() const { return events_; }
    // Plays of the clip `name` (every clip when empty).
    std::vector<AudioEvent> Plays(std::string_view name = {}) const;
    int PlayCount(std::string_view name) const { return int(Plays(name).size()); }
    // The most effect voices active at once, as seen at each play.
    int PeakVoices() const;
    void Clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

} // namespace engine
