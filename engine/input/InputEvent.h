// One timed input event, the unit every input source delivers: the primary pointer going
// down, moving or going up, or a key going down or up.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

namespace engine {

enum class InputEventType : unsigned char { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
    double time = 0.0; // seconds since the run started
    InputEventType type = InputEventType::PointerMove;
    Vector2 position{0.0f};      // pointer events: pixels from the bottom-left of the screen
    KeyCode key = KeyCode::None; // key events

    static InputEvent Pointer(double time, InputEventType type, Vector2 position) {
        return {time, type, position, KeyCode::None};
    }
    static InputEvent Key(double time, InputEventType type, KeyCode key) {
        return {time, type, Vector2{0.0f}, key};
    }

    bool IsPointer() const { return type <= InputEventType::PointerUp; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

} // namespace engine
