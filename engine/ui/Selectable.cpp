/*
 * Derives one visual state from three flags (interactable, pointer inside, pointer down) and tints
 * a graphic to match. The pointer handlers and SetInteractable change their flag first and then
 * call ApplyState, which computes the state from the flags and fades if it is new. Enabling and
 * disabling tint at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

PP_DEFINE_TYPE(Selectable)

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field<&ColorBlock::normalColor>("normalColor")
        .Field<&ColorBlock::highlightedColor>("highlightedColor")
        .Field<&ColorBlock::pressedColor>("pressedColor")
        .Field<&ColorBlock::disabledColor>("disabledColor")
        .Field<&ColorBlock::colorMultiplier>("colorMultiplier")
        .Field<&ColorBlock::fadeDuration>("fadeDuration");
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field<&Selectable::interactable_>("interactable")
        .Field<&Selectable::targetGraphic>("targetGraphic")
        .Field<&Selectable::colors>("colors");
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

// Tested in order of priority. A press held while the pointer leaves shows Normal and turns
// Pressed again on return, since pointerDown_ survives the exit.
SelectionState Selectable::currentState() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = currentState();
    // Keeps an unchanged state from restarting its fade. An instant call goes through regardless:
    // applied_ starts as Normal, so the first tint in OnEnable could otherwise be skipped.
    if (state == applied_ && !instant) return;
    applied_ = state;
    Graphic* graphic = target();
    if (!graphic) return;
    const Color tint = state == SelectionState::Disabled      ? colors.disabledColor
                       : state == SelectionState::Pressed     ? colors.pressedColor
                       : state == SelectionState::Highlighted ? colors.highlightedColor
                                                              : colors.normalColor;
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared so that the element does not come back highlighted or pressed by a pointer that has
    // since gone.
    pointerInside_ = pointerDown_ = false;
    ApplyState(true);
}

} // namespace engine
