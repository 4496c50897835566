// InputHandler: the touch queries of the level flow (the primary pointer, gated by a static
// switch). The switch is off until an InputHandler in the scene starts and survives scene
// loads; every query answers false while it is off.
#pragma once

#include "engine/core/Component.h"

class InputHandler : public engine::Component {
    PP_COMPONENT(InputHandler, engine::Component)

    static inline bool inputActive = false;

    // The primary pointer went down this frame (and input is active).
    static bool GetTouchDown();
    // The primary pointer is held (and input is active).
    static bool GetTouch();
    // The primary pointer was released this frame (and input is active).
    static bool GetTouchUp();
    static void ActivateInput() { inputActive = true; }
    static void DeactivateInput() { inputActive = false; }

    void Start() override;

    // Tests only: input inactive.
    static void ResetForTests() { inputActive = false; }
};
