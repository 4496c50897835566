// SafeArea: stretches its element over the screen's safe area (the screen less its safe
// insets, see Screen), so that what is laid out inside it, anchored to its corners, stays clear
// of notches and rounded corners on any screen. Put it on a direct child of a canvas that
// covers the screen; its anchors follow the insets and the screen's size every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class SafeArea final : public Component {
    PP_COMPONENT(SafeArea, Component)

    // The anchors of the safe area on a screen of this size with these insets: fractions of
    // the screen, bottom-left and top-right.
    static void AnchorsFor(int width, int height, int left, int bottom, int right, int top,
                           Vector2& anchorMin, Vector2& anchorMax);

    void Awake() override;
    void Update() override;

    static void Reflect(TypeBuilder<SafeArea>& t);

private:
    void Apply();
};

} // namespace engine
