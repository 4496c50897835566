// The scripted input (--input): parsed, then every event delivered.
#include "fuzz/FuzzSupport.h"

#include "engine/input/ScriptedInput.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<engine::ScriptedInput> script = engine::ScriptedInput::Parse(fuzz::Text(data, size), error);
    if (!script) return 0;
    std::vector<engine::InputEvent> events;
    // The clock roughly doubles, 0, 1, 3, 7 and so on up to 524287, so at most 20 polls cover
    // widely spaced events.
    for (double now = 0; now < 1e6 && !script->finished(); now = now * 2 + 1) script->Poll(now, events);
    // Reaches events timed beyond the loop's last step.
    script->Poll(1e300, events);
    return 0;
}
