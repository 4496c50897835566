// FingerStroke: the bot's finger as pointer events. Each frame the bot says where the finger
// should be and whether it should touch the screen; the stroke turns that into the event a
// finger would make (down, a move, up). FingerForBlade places the finger so that the knife's
// cutting edge, which rides above the fingertip, lands on a screen point.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/math/Types.h"

#include <optional>

namespace app::autoplay {

// The cutting edge sits this share of the screen height above the finger (the knife pointer's
// marker is an eighth of the canvas reference height up, and the canvas matches the height).
inline constexpr float CUTTING_EDGE_SCREEN_SHARE = 0.125f;

// Where the finger goes, in pixels from the bottom-left, for the cutting edge to be on `blade`;
// kept a pixel inside the screen, since a touch must land on the touch area to count.
engine::Vector2 FingerForBlade(engine::Vector2 blade, engine::Vector2 screenSize);

class FingerStroke {
public:
    // The event that brings the finger to the wanted state at `time`: down at `position` when it
    // should touch and does not, a move while it touches and `position` changed, up (where it
    // last was) when it should not touch. Nothing when the finger is already as wanted.
    std::optional<engine::InputEvent> Step(double time, bool touch, engine::Vector2 position);

    bool touching() const { return touching_; }
    engine::Vector2 position() const { return position_; }

private:
    bool touching_ = false;
    engine::Vector2 position_{0.0f};
};

} // namespace app::autoplay
