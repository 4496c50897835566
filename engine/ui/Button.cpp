/*
 * Passes a delivered click on to the listeners of onClick while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldCodec.h"

namespace engine {

PP_DEFINE_TYPE(Button)

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine
