/*
 * Answers queries by scanning the whole event list on each call, so the results cover the events
 * received since the last Clear().
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

std::vector<AudioEvent> RecordingAudioBackend::Plays(std::string_view name) const {
    std::vector<AudioEvent> plays;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::Play && (name.empty() || e.name == name)) plays.push_back(e);
    return plays;
}

int RecordingAudioBackend::PeakVoices() const {
    int peak = 0;
    for (const AudioEvent& e : events_) peak = std::max(peak, e.activeVoices);
    return peak;
}

} // namespace engine
