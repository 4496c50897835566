// Selectable: the base of interactive elements (buttons, toggles). It follows the pointer
// (inside, pressed) and tints its target graphic by state: normal, highlighted (pointer over
// it), pressed (held down on it while over it) or disabled (not interactable), fading over
// colors.fadeDuration of real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds

    static void Reflect(TypeBuilder<ColorBlock>& t);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    PP_COMPONENT(Selectable, Component)

    // The graphic tinted by state; null means the graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, enabled and active.
    bool IsInteractable() const;
    SelectionState currentState() const;
    Graphic* target() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    // Tints the target for the current state (at once, or fading).
    void ApplyState(bool instant);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    SelectionState applied_ = SelectionState::Normal;
};

} // namespace engine
