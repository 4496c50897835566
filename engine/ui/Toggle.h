// Toggle: a selectable with an on/off state that a click flips. Its check-mark graphic is
// shown while on (its tint's alpha fades between 1 and 0); onValueChanged is raised with the
// new state whenever it changes, except through SetIsOnWithoutNotify.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle final : public Selectable, public IPointerClickHandler {
    PP_COMPONENT(Toggle, Selectable)

    Ref<Graphic> graphic; // the check mark
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnEnable() override;

    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void ShowCheckMark(bool instant);

    bool isOn_ = true;
};

} // namespace engine
