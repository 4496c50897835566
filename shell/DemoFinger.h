// DemoFinger: the autoplay run's finger, for the demonstration scenes that play themselves
// (the free peel, the playground). The program enables it with --autoplay; the scenes then add
// pointer events to the scripted input the autoplay bot installed, as a finger would, and
// never call the code they demonstrate. Without --autoplay (a window, a plain headless run, an
// input script) it is null and the scenes wait for a real pointer.
#pragma once

namespace engine {
class ScriptedInput;
}

class DemoFinger {
public:
    DemoFinger() = delete;
    static void Enable(bool enabled);
    // The autoplay bot's scripted input, or null when not enabled or not installed.
    static engine::ScriptedInput* Get();
};
