// The bot's finger as pointer events.
#include "app/autoplay/FingerStroke.h"

#include <algorithm>

namespace app::autoplay {

// Places the finger below the point to cut, and turns wanted finger states into events only when
// something changes. On a 1080x1920 screen a blade at y = 960 puts the finger at 960 - 240 = 720;
// at y = 100 it would be -140 and is held at 1.
engine::Vector2 FingerForBlade(engine::Vector2 blade, engine::Vector2 screenSize) {
    const engine::Vector2 finger{blade.x, blade.y - CUTTING_EDGE_SCREEN_SHARE * screenSize.y};
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
    return {std::clamp(finger.x, 1.0f, std::max(1.0f, screenSize.x - 1.0f)),
            std::clamp(finger.y, 1.0f, std::max(1.0f, screenSize.y - 1.0f))};
}

std::optional<engine::InputEvent> FingerStroke::Step(double time, bool touch, engine::Vector2 position) {
    using engine::InputEvent;
    using engine::InputEventType;
    if (touch && !touching_) {
        touching_ = true;
        position_ = position;
        return InputEvent::Pointer(time, InputEventType::PointerDown, position);
    }
    if (!touch && touching_) {
        touching_ = false;
        return InputEvent::Pointer(time, InputEventType::PointerUp, position_);
    }
    if (touch && position != position_) {
        position_ = position;
        return InputEvent::Pointer(time, InputEventType::PointerMove, position);
    }
    return std::nullopt;
}

} // namespace app::autoplay
