/*
 * Turns one SDL event into at most one engine input event or one window signal, never both; an
 * event with no use here comes back as an empty Translated. Translate picks a helper by event
 * type, and the mouse and finger helpers first decide whether their device may drive the pointer,
 * then convert the position to pixels from the bottom-left. That decision rests on the caller's
 * PointerTracker, so events must come in arrival order and with the same tracker each time.
 */
#include "engine/platform/SdlEvents.h"

namespace engine::sdl {
namespace {

// Scales points to pixels and flips y, counting rows from 0 to height - 1. With a 540 x 960 window
// drawn at 1080 x 1920, (10, 0) becomes (20, 1918) and row 959 becomes 0. The window size must not
// be zero, as it is the divisor.
Vector2 MousePixels(int x, int y, const WindowMetrics& m) {
    const float sx = float(m.drawableWidth) / float(m.windowWidth);
    const float sy = float(m.drawableHeight) / float(m.windowHeight);
    return {float(x) * sx, float(m.windowHeight - 1 - y) * sy};
}

Vector2 FingerPixels(float x, float y, const WindowMetrics& m) {
    // Fingers come normalised to the window, 0..1 from the top-left.
    return {x * float(m.drawableWidth), (1.0f - y) * float(m.drawableHeight)};
}

Translated Pointer(double now, InputEventType type, Vector2 position) {
    return {InputEvent::Pointer(now, type, position), Signal::None};
}

Translated Mouse(const SDL_Event& e, double now, const WindowMetrics& m, PointerTracker& p) {
    // Touches also arrive as synthetic mouse events; the finger path handles them.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID || p.finger) return {};
        return Pointer(now, InputEventType::PointerMove, MousePixels(e.motion.x, e.motion.y, m));
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || p.finger) return {};
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // Only a change of state passes. A button pressed during a touch was dropped above, so its
    // release after the finger lifts finds mouseDown still false and sends no stray PointerUp.
    if (down == p.mouseDown) return {};
    p.mouseDown = down;
    return Pointer(now, down ? InputEventType::PointerDown : InputEventType::PointerUp,
                   MousePixels(e.button.x, e.button.y, m));
}

Translated Finger(const SDL_Event& e, double now, const WindowMetrics& m, PointerTracker& p) {
    const Vector2 at = FingerPixels(e.tfinger.x, e.tfinger.y, m);
    if (e.type == SDL_FINGERDOWN) {
        // A finger refused here is never recorded, so its later moves and its lift fail the id
        // check below.
        if (p.finger || p.mouseDown) return {};
        p.finger = e.tfinger.fingerId;
        return Pointer(now, InputEventType::PointerDown, at);
    }
    if (!p.finger || *p.finger != e.tfinger.fingerId) return {};
    if (e.type == SDL_FINGERMOTION) return Pointer(now, InputEventType::PointerMove, at);
    // Reached only by the lift of the recorded finger. Another finger still resting on the screen
    // does not take over; the next press does.
    p.finger.reset();
    return Pointer(now, InputEventType::PointerUp, at);
}

Translated Key(const SDL_Event& e, double now) {
    // The system's auto-repeat is dropped, so a held key gives a single KeyDown.
    if (e.key.repeat) return {};
    const std::optional<KeyCode> key = KeyFromSdl(e.key.keysym.sym);
    if (!key) return {};
    return {InputEvent::Key(now, e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, *key),
            Signal::None};
}

Signal WindowSignal(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: return Signal::Pause;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: return Signal::Resume;
    case SDL_WINDOWEVENT_SIZE_CHANGED: return Signal::Resized;
    case SDL_WINDOWEVENT_CLOSE: return Signal::Quit;
    default: return Signal::None;
    }
}

} // namespace

Translated Translate(const SDL_Event& e, double now, const WindowMetrics& m, PointerTracker& p) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Mouse(e, now, m, p);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return Finger(e, now, m, p);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(e, now);
    case SDL_WINDOWEVENT: return {std::nullopt, WindowSignal(e.window)};
    // Phones: the system sends the application to the background and back, or ends it.
    case SDL_APP_WILLENTERBACKGROUND: return {std::nullopt, Signal::Pause};
    case SDL_APP_DIDENTERFOREGROUND: return {std::nullopt, Signal::Resume};
    case SDL_APP_TERMINATING:
    case SDL_QUIT: return {std::nullopt, Signal::Quit};
    default: return {};
    }
}

std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
    // Relies on KeyCode listing A to Z without gaps, as SDL does: SDLK_c is 2 past SDLK_a and so
    // gives A + 2. The digits below need the same of Alpha0 onwards.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape; // a phone's back button opens and closes the settings panel
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_F1: return KeyCode::F1;
    default: return std::nullopt;
    }
}

} // namespace engine::sdl
