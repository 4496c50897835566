// Where a finger taps an interface button: the middle of the button's rect as it is on the
// screen now (its RectTransform's screen corners, so scale, rotation and the canvas scaling
// are all in), and only while a tap there would reach it.
#pragma once

#include "engine/math/Types.h"

#include <array>
#include <optional>

namespace engine {
class Button;
}

namespace app::autoplay {

// The middle of a screen quadrilateral (bottom-left, top-left, top-right, bottom-right).
engine::Vector2 QuadCentre(const std::array<engine::Vector2, 4>& corners);

// The screen point to tap `button` at, or none while it cannot take a tap: absent, inactive,
// not interactable, without a RectTransform, or with its middle off `screenSize`.
std::optional<engine::Vector2> TapPoint(const engine::Button* button, engine::Vector2 screenSize);

} // namespace app::autoplay
