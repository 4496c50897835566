// The SDL input source: the window's mouse, first touch finger and keys as the engine's input
// events. Video::PollEvents translates SDL's events and pushes them here; the frame's input
// poll takes them. Mouse button 0 and the first finger that touches both drive the primary
// pointer; further fingers are ignored until the first one lifts.
#pragma once

#include "engine/input/InputSource.h"

#include <vector>

namespace engine {

class SdlInputSource final : public InputSource {
public:
    void Poll(double now, std::vector<InputEvent>& out) override;
    void Push(const InputEvent& event) { pending_.push_back(event); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    std::vector<InputEvent> pending_;
};

} // namespace engine
