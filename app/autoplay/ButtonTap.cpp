// The tap point of an interface button.
#include "app/autoplay/ButtonTap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace app::autoplay {

// Averages a button's four screen corners into one tap point, then gives it out only if a tap
// there could land. A missing button, component or on-screen position all end in the same empty
// result.
engine::Vector2 QuadCentre(const std::array<engine::Vector2, 4>& corners) {
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

std::optional<engine::Vector2> TapPoint(const engine::Button* button, engine::Vector2 screenSize) {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return std::nullopt;
    const engine::RectTransform* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Vector2 centre = QuadCentre(rect->GetScreenCorners());
    // The upper edges are excluded: on a screen 1080 wide, x = 1079.5 passes and 1080 does not.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screenSize.x || centre.y >= screenSize.y) return std::nullopt;
    return centre;
}

} // namespace app::autoplay
