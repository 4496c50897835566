// Drag: one segment of a drag of the primary pointer, in screen pixels. It reports movement
// only once the pointer has been minPixel from its origin (then for good), and tells whether a
// fast step turns away from the run so far by more than angleBreak_degrees.
#pragma once

#include "engine/math/Types.h"

class Drag {
public:
    float angleBreak_degrees = 0.0f; // 0 or less: never split
    engine::Vector2 dragOrigin{0.0f};
    engine::Vector2 prevPos{0.0f};
    engine::Vector2 latestPos{0.0f};
    bool dragConfirmed = false;
    float minPixel = 100.0f;

    Drag(engine::Vector2 startPosition, float minPix, float angleBreakDegrees)
        : angleBreak_degrees(angleBreakDegrees), dragOrigin(startPosition), prevPos(startPosition),
          latestPos(startPosition), minPixel(minPix) {}

    bool angleBreakEnabled() const { return angleBreak_degrees > 0.0f; }
    engine::Vector2 travelVec() const { return latestPos - dragOrigin; }
    bool didntDragFarEnough() const;

    bool WillCauseAngleBreak(engine::Vector2 currentPosition) const;
    void UpdateDragCurrentPos(engine::Vector2 currentPosition) {
        prevPos = latestPos;
        latestPos = currentPosition;
    }
    // Zero until confirmed; confirms once the pointer is minPixel from the origin.
    engine::Vector2 GetTotalDrag();
    engine::Vector2 GetIncrementalDrag();
    engine::Vector2 GetDragOrigin() const { return dragOrigin; }
    engine::Vector2 GetCurrentPos() const { return latestPos; }
    engine::Vector2 GetPrevPos() const { return prevPos; }

private:
    bool Confirm();
};
