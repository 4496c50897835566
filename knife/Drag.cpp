/*
 * Works on three stored points, origin, previous and latest, and reads no input or clock itself.
 * Asking for the total or incremental drag is also what confirms it, so a caller stores the new
 * position first and asks afterwards.
 */
#include "knife/Drag.h"

#include <algorithm>
#include <cmath>

namespace {
float Length(engine::Vector2 v) { return std::hypot(v.x, v.y); }
} // namespace

bool Drag::didntDragFarEnough() const { return Length(travelVec()) < minPixel; }

bool Drag::Confirm() {
    if (!dragConfirmed && Length(latestPos - dragOrigin) >= minPixel) dragConfirmed = true;
    return dragConfirmed;
}

engine::Vector2 Drag::GetTotalDrag() { return Confirm() ? latestPos - dragOrigin : engine::Vector2(0.0f); }
// The confirming step is not made up for: with minPixel 20 and x going 0, 15, 22, the total jumps
// to 22 while the increment is 7.
engine::Vector2 Drag::GetIncrementalDrag() { return Confirm() ? latestPos - prevPos : engine::Vector2(0.0f); }

bool Drag::WillCauseAngleBreak(engine::Vector2 currentPosition) const {
    if (angleBreak_degrees <= 0.0f) return false;
    const engine::Vector2 step = currentPosition - latestPos;
    // The step is measured from latestPos, so this must run before UpdateDragCurrentPos;
    // afterwards the step would be zero.
    if (Length(step) < minPixel) return false;
    const engine::Vector2 run = latestPos - dragOrigin;
    const double den = std::sqrt(double(run.x * run.x + run.y * run.y) * double(step.x * step.x + step.y * step.y));
    if (den < 1e-15) return false;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const double cosine = std::clamp(double(run.x * step.x + run.y * step.y) / den, -1.0, 1.0);
    return std::acos(cosine) * 57.29578 > double(angleBreak_degrees);
}
