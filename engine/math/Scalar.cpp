// Scalar helpers that take more than a line: wrapping, angles, the damped spring, rounding.
#include "engine/math/Scalar.h"

#include "engine/math/SmoothDampStep.h"

#include <algorithm>
#include <limits>

namespace engine {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
    // Rounding of t / length can land a hair outside [0, length): a tiny negative t wraps to
    // exactly length, which is the start of the next period.
    const float wrapped = t - std::floor(t / length) * length;
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float PingPong(float t, float length) {
    return length - std::abs(Repeat(t, length * 2.0f) - length);
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return LerpUnclamped(from, to, t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    return detail::SmoothDampStep(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

float Round(float value) {
    // Exact for every float and independent of the floating-point rounding mode: value minus
    // its integer part is exact, and halving a float is exact.
    if (std::abs(value - std::trunc(value)) == 0.5f) return 2.0f * std::round(value * 0.5f);
    return std::round(value);
}

} // namespace engine
