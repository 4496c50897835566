// The touch area: pressed, released, left and re-entered while held.
#include "shell/TriggerAreaDetector.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"

PP_DEFINE_TYPE(TriggerAreaDetector)

void TriggerAreaDetector::Awake() {
    pressedOn = false;
}

void TriggerAreaDetector::OnDisable() {
    pressedOn = false;
}

void TriggerAreaDetector::OnPointerDown(const engine::PointerEventData&) {
    pressedOn = true;
}

void TriggerAreaDetector::OnPointerUp(const engine::PointerEventData&) {
    pressedOn = false;
}

void TriggerAreaDetector::OnPointerEnter(const engine::PointerEventData&) {
    // A finger that slides back onto the area while held presses it again; a hovering
    // pointer (no finger down) does not.
    if (engine::Input::GetPointer()) pressedOn = true;
}

void TriggerAreaDetector::OnPointerExit(const engine::PointerEventData&) {
    pressedOn = false;
}
