// Touch queries gated by the input switch.
#include "kitchen/InputHandler.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"

// The queries test the switch before the engine's pointer state, so none of them reads the pointer
// while it is off; one handler's Start enables them for all callers.
PP_DEFINE_TYPE(InputHandler)

bool InputHandler::GetTouchDown() {
    return inputActive && engine::Input::GetPointerDown();
}

bool InputHandler::GetTouch() {
    return inputActive && engine::Input::GetPointer();
}

bool InputHandler::GetTouchUp() {
    return inputActive && engine::Input::GetPointerUp();
}

void InputHandler::Start() {
    inputActive = true;
}
