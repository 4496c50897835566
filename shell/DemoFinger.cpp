/*
 * Keeps a process-wide switch, off at start, that decides whether callers get the scripted input
 * at all.
 */
#include "shell/DemoFinger.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace {
bool demoEnabled = false;
}

void DemoFinger::Enable(bool enabled) { demoEnabled = enabled; }

engine::ScriptedInput* DemoFinger::Get() {
    // The cast gives null when the current source is of another type.
    return demoEnabled ? dynamic_cast<engine::ScriptedInput*>(engine::Input::source()) : nullptr;
}
