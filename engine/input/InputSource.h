// Where input events come from: a script (tests, headless runs, the autoplay bot) or, with the
// window, SDL. The frame loop asks the current source once per frame for what is due.
#pragma once

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

class InputSource {
public:
    virtual ~InputSource();

    // Appends, in order, every event due at or before `now` (seconds since the run started)
    // that was not delivered by an earlier call; `out` is not cleared. Called on the main
    // thread with non-decreasing `now`.
    virtual void Poll(double now, std::vector<InputEvent>& out) = 0;

protected:
    InputSource() = default;
    InputSource(const InputSource&) = default;
    InputSource(InputSource&&) = default;
    InputSource& operator=(const InputSource&) = default;
    InputSource& operator=(InputSource&&) = default;
};

} // namespace engine
