// Button: a selectable that raises onClick when it is clicked (pressed and released over it)
// while interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
    PP_COMPONENT(Button, Selectable)

    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace engine
