// TriggerAreaDetector: the touch area of the screen. An interface element (it needs a raycast
// target, an image, to receive pointer events) that tells the knife whether the player's
// finger is pressed on it. There is one touch area per scene; `pressedOn` is shared.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class TriggerAreaDetector : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
    PP_COMPONENT(TriggerAreaDetector, engine::Component)

    // A finger is held on the area: pressed on it, or slid onto it while held.
    static inline bool pressedOn = false;

    void Awake() override;
    void OnDisable() override;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerEnter(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;

    // Tests only.
    static void ResetForTests() { pressedOn = false; }
};
