// Scalar helpers with the engine's conventions: angles in degrees, interpolation factors clamped
// to [0, 1] unless the name says Unclamped, and rounding to even on halves. The one-liners are
// inline because the per-vertex loops of the game call them.
#pragma once

#include <cmath>

namespace engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

inline float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// The factor t in [0, 1] with Lerp(a, b, t) == value; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

// Steps current towards target by at most maxDelta without passing it.
float MoveTowards(float current, float target, float maxDelta);
// Like MoveTowards for angles in degrees: takes the short way around the circle.
float MoveTowardsAngle(float current, float target, float maxDelta);

// t wrapped into [0, length) (also for negative t).
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// The shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles in degrees the short way around; t clamped.
float LerpAngle(float a, float b, float t);
// Interpolates from -> to with an ease in and out (3t^2 - 2t^3); t clamped. The arguments are
// the two end values, not the edges of a step as in shading languages.
float SmoothStep(float from, float to, float t);

// Moves current towards target like a critically damped spring that settles in about
// smoothTime seconds, never overshooting. velocity is the caller's state between calls (start
// it at 0). maxSpeed limits how far ahead the spring pulls (infinity for no limit). A
// deltaTime <= 0 leaves current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// True when a and b differ only by float rounding (relative tolerance 1e-6).
bool Approximately(float a, float b);

// Nearest integer, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float Round(float value);
inline int RoundToInt(float value) {
    return static_cast<int>(Round(value));
}
inline int FloorToInt(float value) {
    return static_cast<int>(std::floor(value));
}
inline int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace engine
