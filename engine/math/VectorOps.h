// Vector helpers for Vector3 and Vector2 (and Color where interpolation makes sense). Angles are
// in degrees, lerps clamp their factor, and normalising a (near) zero vector gives zero, never
// NaN. The cross product is GLM's standard formula; in the engine's left-handed world
// Cross(forward, right) is up.
#pragma once

#include "engine/math/Types.h"

#include <glm/geometric.hpp>

namespace engine {

// ---- Vector3 ----------------------------------------------------------------------------------

inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(b - a);
}
// Unit vector along v; vectors shorter than 1e-5 give zero.
Vector3 Normalized(const Vector3& v);
// v shortened to maxLength if it is longer.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Steps current towards target by at most maxDistanceDelta without passing it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// The spring of SmoothDamp(float...) in three dimensions; velocity is the caller's state.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime);

// The part of v along onNormal (which need not be unit length); zero for a zero normal.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// The part of v in the plane through the origin with the given normal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// v mirrored off the plane with the unit normal inNormal.
Vector3 Reflect(const Vector3& v, const Vector3& inNormal);

// Unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle(from, to), negative when the turn from -> to is clockwise about axis, that is when
// AngleAxis(-angle, axis) rather than AngleAxis(angle, axis) takes from towards to.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// ---- Vector2 ----------------------------------------------------------------------------------

inline float Dot(const Vector2& a, const Vector2& b) {
    return glm::dot(a, b);
}
inline float Magnitude(const Vector2& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector2& v) {
    return glm::dot(v, v);
}
inline float Distance(const Vector2& a, const Vector2& b) {
    return glm::length(b - a);
}
Vector2 Normalized(const Vector2& v);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);

inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                   float smoothTime, float maxSpeed, float deltaTime);
Vector2 Reflect(const Vector2& v, const Vector2& inNormal);

float Angle(const Vector2& from, const Vector2& to);
// Positive when the turn from -> to is counter-clockwise (+X towards +Y).
float SignedAngle(const Vector2& from, const Vector2& to);

// ---- Color ------------------------------------------------------------------------------------

inline Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}
Color Lerp(const Color& a, const Color& b, float t);

} // namespace engine
