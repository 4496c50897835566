// Translation of SDL events into the engine's input events and window signals. Private to
// engine/platform (it includes SDL); Video::PollEvents uses it and tests drive it directly.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

#include <SDL2/SDL.h>

#include <optional>

namespace engine::sdl {

// Window size in points and drawable size in pixels: mouse positions come in points from the
// top-left, the engine wants pixels from the bottom-left.
struct WindowMetrics {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
};

// Which device drives the primary pointer right now.
struct PointerTracker {
    bool mouseDown = false;
    std::optional<SDL_FingerID> finger;
};

enum class Signal { None, Pause, Resume, Quit, Resized };

struct Translated {
    std::optional<InputEvent> input;
    Signal signal = Signal::None;
};

Translated Translate(const SDL_Event& event, double now, const WindowMetrics& metrics, PointerTracker& pointer);
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

} // namespace engine::sdl
