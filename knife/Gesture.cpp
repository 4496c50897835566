/*
 * Compares each new position with the start and settles the type once; later calls return false.
 */
#include "knife/Gesture.h"

#include "engine/core/Time.h"

#include <cmath>

Gesture::Gesture(engine::Vector2 startPosition, float maxPixelCount)
    : Gesture(startPosition, maxPixelCount, engine::Time::time()) {}

bool Gesture::ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition) {
    return ProcessInputAndReturn_IsReady(currentPosition, engine::Time::time());
}

bool Gesture::ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition, float now) {
    if (type != GestureType::PROCESSING) return false;
    const engine::Vector2 d = currentPosition - startPos;
    // Distance is tested before time, so a late update that has already travelled maxPixels still
    // counts as a swipe.
    if (std::hypot(d.x, d.y) >= maxPixels) {
        // Only a strictly larger horizontal part counts as sideways: (80, -60) is a right swipe,
        // (80, -80) a down swipe.
        if (std::abs(d.x) > std::abs(d.y)) type = d.x > 0 ? GestureType::SWIPE_RIGHT : GestureType::SWIPE_LEFT;
        else type = d.y > 0 ? GestureType::SWIPE_UP : GestureType::SWIPE_DOWN;
        return true;
    }
    if (now - startTime > maxTime) {
        type = GestureType::UNRECOGNIZED;
        return true;
    }
    return false;
}
