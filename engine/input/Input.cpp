// The per-frame input state, rebuilt from the source's events at the start of each frame.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

struct Presses {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;

    void Down() {
        if (held) return; // repeat, or a second down without an up: nothing new happened
        held = true;
        wentDown = true;
    }
    void Up() {
        if (!held) return;
        held = false;
        wentUp = true;
    }
    void NewFrame() {
        wentDown = false;
        wentUp = false;
    }
};

struct InputState {
    InputSource* source = nullptr;
    std::vector<InputEvent> events; // reused every frame

    Presses pointer;
    Vector2 position{0.0f};
    Vector2 deltaOrigin{0.0f}; // where this frame's movement is measured from
    bool positionKnown = false;

    std::array<Presses, KEY_CODE_COUNT> keys; // indexed by KeyCode; None is never pressed
};

InputState& State() {
    static InputState state;
    return state;
}

void ApplyPointer(InputState& s, const InputEvent& event) {
    // The first position ever seen and a fresh touch are starting points, not movement.
    const bool freshTouch = event.type == InputEventType::PointerDown && !s.pointer.held;
    if (freshTouch || !s.positionKnown) s.deltaOrigin = event.position;
    s.position = event.position;
    s.positionKnown = true;
    if (event.type == InputEventType::PointerDown) s.pointer.Down();
    if (event.type == InputEventType::PointerUp) s.pointer.Up();
}

// The key's presses, or nullptr for None and values outside the enum.
Presses* FindKey(InputState& s, KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    if (key == KeyCode::None || index >= KEY_CODE_COUNT) return nullptr;
    return &s.keys[index];
}

void ApplyKey(InputState& s, const InputEvent& event) {
    Presses* key = FindKey(s, event.key);
    if (!key) return;
    if (event.type == InputEventType::KeyDown) key->Down();
    if (event.type == InputEventType::KeyUp) key->Up();
}

Presses KeyPresses(KeyCode key) {
    const Presses* presses = FindKey(State(), key);
    return presses ? *presses : Presses{};
}

} // namespace

void Input::SetSource(InputSource* source) { State().source = source; }
InputSource* Input::source() { return State().source; }

const std::vector<InputEvent>& Input::frameEvents() { return State().events; }

void Input::Poll(double now) {
    InputState& s = State();
    s.pointer.NewFrame();
    for (Presses& key : s.keys) key.NewFrame();
    s.deltaOrigin = s.position;

    s.events.clear();
    if (s.source) s.source->Poll(now, s.events);
    for (const InputEvent& event : s.events) {
        if (event.IsPointer()) {
            ApplyPointer(s, event);
        } else {
            ApplyKey(s, event);
        }
    }
}

bool Input::GetPointerDown() { return State().pointer.wentDown; }
bool Input::GetPointer() { return State().pointer.held; }
bool Input::GetPointerUp() { return State().pointer.wentUp; }
Vector2 Input::pointerPosition() { return State().position; }
Vector2 Input::pointerDelta() { return State().position - State().deltaOrigin; }

bool Input::GetMouseButtonDown(int button) { return button == 0 && GetPointerDown(); }
bool Input::GetMouseButton(int button) { return button == 0 && GetPointer(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && GetPointerUp(); }
Vector2 Input::mousePosition() { return pointerPosition(); }

bool Input::GetKeyDown(KeyCode key) { return KeyPresses(key).wentDown; }
bool Input::GetKey(KeyCode key) { return KeyPresses(key).held; }
bool Input::GetKeyUp(KeyCode key) { return KeyPresses(key).wentUp; }

bool Input::anyKeyDown() {
    return GetPointerDown() || std::ranges::any_of(State().keys, &Presses::wentDown);
}

void Input::Reset() { State() = InputState{}; }

} // namespace engine
