// Gesture: one touch being read as a swipe. It is decided once: a swipe in the direction of
// the larger component of its travel once it has moved maxPixels (a purely diagonal one counts
// as vertical), or unrecognised when more than maxTime passes first.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>

enum class GestureType : std::int32_t {
    UNRECOGNIZED = -1,
    PROCESSING = 0,
    SWIPE_UP = 1,
    SWIPE_DOWN = 2,
    SWIPE_LEFT = 3,
    SWIPE_RIGHT = 4,
};

class Gesture {
public:
    static constexpr float maxTime = 0.4f; // seconds of game time

    GestureType type = GestureType::PROCESSING;
    engine::Vector2 startPos{0.0f};
    float startTime = 0.0f;
    float maxPixels = 100.0f;

    // Starts at the current game time.
    Gesture(engine::Vector2 startPosition, float maxPixelCount);
    Gesture(engine::Vector2 startPosition, float maxPixelCount, float now)
        : startPos(startPosition), startTime(now), maxPixels(maxPixelCount) {}

    // True on the update at which the gesture is decided; false before and after.
    bool ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition);
    bool ProcessInputAndReturn_IsReady(engine::Vector2 currentPosition, float now);
};
