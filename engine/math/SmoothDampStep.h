// Private to engine/math: one step of the critically damped spring behind every SmoothDamp
// overload (float, Vector2, Vector3), written once over the value type.
#pragma once

#include "engine/math/Scalar.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine::detail {

inline float ClampLength(float value, float maxLength) {
    return Clamp(value, -maxLength, maxLength);
}
template <glm::length_t L>
glm::vec<L, float> ClampLength(const glm::vec<L, float>& value, float maxLength) {
    const float length = glm::length(value);
    return length > maxLength ? value * (maxLength / length) : value;
}

inline float DotOf(float a, float b) {
    return a * b;
}
template <glm::length_t L> float DotOf(const glm::vec<L, float>& a, const glm::vec<L, float>& b) {
    return glm::dot(a, b);
}

template <class T>
T SmoothDampStep(T current, T target, T& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    // The exact step of a critically damped spring of angular frequency omega, with e^-x
    // replaced by the cubic fit of Game Programming Gems 4 (1.10), good for x below 1.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // maxSpeed works by pulling towards a point at most maxSpeed * smoothTime away.
    const T change = ClampLength(current - target, maxSpeed * smoothTime);
    const T pulledTarget = current - change;

    const T temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    T output = pulledTarget + (change + temp) * decay;

    // A long frame can carry the approximation past the real target: stop there instead.
    if (DotOf(target - current, output - target) > 0.0f) {
        output = target;
        velocity = T(0.0f);
    }
    return output;
}

} // namespace engine::detail
