#include "engine/platform/SdlInput.h"

#include <algorithm>

namespace engine {

void SdlInputSource::Poll(double now, std::vector<InputEvent>& out) {
    // Events are stamped when pumped, before the frame that polls them, so all are due; the
    // check keeps the source's contract for any caller.
    const auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                           [now](const InputEvent& e) { return e.time <= now; });
    out.insert(out.end(), pending_.begin(), due);
    pending_.erase(pending_.begin(), due);
}

} // namespace engine
