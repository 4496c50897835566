/*
 * Keeps the on/off state and the check mark in step: a click goes through SetIsOn, which stores,
 * shows, then notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

PP_DEFINE_TYPE(Toggle)

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field<&Toggle::isOn_>("isOn").Field<&Toggle::graphic>("graphic");
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    SetIsOnWithoutNotify(value);
    // Raised after the store, so a listener reading isOn() sees the new state.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowCheckMark(!isActiveAndEnabled());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Without a fade, the mark matches a state set while disabled.
    ShowCheckMark(true);
}

void Toggle::ShowCheckMark(bool instant) {
    if (Graphic* g = graphic.get())
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : colors.fadeDuration);
}

} // namespace engine
