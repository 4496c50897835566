// Vector helpers, written once over the dimension and instantiated for Vector2 and Vector3.
#include "engine/math/VectorOps.h"

#include "engine/math/Scalar.h"
#include "engine/math/SmoothDampStep.h"

#include <cmath>

namespace engine {
namespace {

// Below this length a vector has no usable direction.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

template <class V> V NormalizedOf(const V& v) {
    const float length = glm::length(v);
    // The test is strict and the fallback is exactly zero, so a caller can detect a missing
    // direction by comparing with zero, as FromToRotation does.
    return length > MIN_DIRECTION_LENGTH ? v / length : V(0.0f);
}

template <class V> V MoveTowardsOf(const V& current, const V& target, float maxDistanceDelta) {
    const V delta = target - current;
    const float distance = glm::length(delta);
    // The zero check matters for a negative maxDistanceDelta, where the first test fails even at
    // the target and the division below would be by zero. With distance 10 and a maximum of 4, the
    // step is 0.4 of delta.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta * (maxDistanceDelta / distance);
}

template <class V> V ReflectOf(const V& v, const V& inNormal) {
    // Only right for a unit normal, since inNormal enters twice: at length 2 the subtracted part
    // would be four times too large. For v = (1, -1) and normal (0, 1) the dot is -1 and the
    // result (1, 1).
    return v - 2.0f * glm::dot(inNormal, v) * inNormal;
}

// Kahan's formula: unlike acos of the normalised dot product it keeps full precision for
// nearly parallel and nearly opposite directions, and it needs no cross product.
template <class V> float AngleOf(const V& from, const V& to) {
    // Cross-scaling gives both vectors the same length without dividing, so a zero input needs no
    // check: both become zero and atan2(0, 0) is 0. For (2, 0) and (0, 3) they become (6, 0) and
    // (0, 6); sum and difference are equally long, giving 2 * 45 = 90 degrees.
    const V a = from * glm::length(to);
    const V b = to * glm::length(from);
    return 2.0f * std::atan2(glm::length(a - b), glm::length(a + b)) * RAD2DEG;
}

} // namespace

Vector3 Normalized(const Vector3& v) {
    return NormalizedOf(v);
}
Vector2 Normalized(const Vector2& v) {
    return NormalizedOf(v);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    return detail::ClampLength(v, maxLength);
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    return detail::ClampLength(v, maxLength);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    // The vector is stepped as a whole: the speed limit shortens the offset by its length, so its
    // direction is kept, which separate steps per component would not do.
    return detail::SmoothDampStep(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampStep(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < MIN_DIRECTION_LENGTH * MIN_DIRECTION_LENGTH) return vec3::zero;
    // Dividing by the squared length makes up for a normal that is not unit. For v = (3, 4, 0) on
    // (0, 2, 0) the factor is 8 / 4 = 2, giving (0, 4, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a near zero normal Project returns zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Reflect(const Vector3& v, const Vector3& inNormal) {
    return ReflectOf(v, inNormal);
}
Vector2 Reflect(const Vector2& v, const Vector2& inNormal) {
    return ReflectOf(v, inNormal);
}

float Angle(const Vector3& from, const Vector3& to) {
    return AngleOf(from, to);
}
float Angle(const Vector2& from, const Vector2& to) {
    return AngleOf(from, to);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Sign(0) is 1, so opposite directions give +180 whatever the axis, and an axis lying in the
    // plane of the two vectors gives a positive angle.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

} // namespace engine
