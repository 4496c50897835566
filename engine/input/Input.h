// What the game asks about input each frame: the primary pointer (mouse button 0 or the first
// finger) and the keys. The frame loop calls Poll once at the start of every frame; the
// answers then hold for the whole frame.
//
// Per frame: "down" and "up" report only in the frame whose Poll delivered them, and a down
// and an up within one frame both report (held is false at the end of that frame, true if the
// up came first). The position is the last pointer event's; moves without a down (hover)
// update it too. A key down again while already held (key repeat) does not report again.
//
// Process-wide, main thread only. Reset() returns to the start state for tests.
#pragma once

#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

namespace engine {

class Input {
public:
    // The source the next Polls read from; borrowed, it must outlive its use. nullptr means no
    // input. Switching keeps the current state (a held pointer stays held).
    static void SetSource(InputSource* source);
    static InputSource* source();

    // Starts a frame: forgets the last frame's downs and ups, then applies every event the
    // source has due at `now` (seconds since the run started).
    static void Poll(double now);
    // The events the last Poll delivered, in order (what a recorder writes down).
    static const std::vector<InputEvent>& frameEvents();

    // The primary pointer.
    static bool GetPointerDown();     // went down this frame
    static bool GetPointer();         // held at the end of this frame
    static bool GetPointerUp();       // went up this frame
    static Vector2 pointerPosition(); // pixels from the bottom-left
    // How far the pointer moved this frame, in pixels. A down starts afresh at its own
    // position, so a finger landing away from where the last one lifted has not moved.
    static Vector2 pointerDelta();

    // The same pointer under the mouse's names; buttons other than 0 are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Some key or the pointer went down this frame.
    static bool anyKeyDown();

    // No source, nothing held, the pointer at (0, 0).
    static void Reset();
};

} // namespace engine
