// What a tween drives, reduced to four floats so that every kind of tween (a transform
// property, a plain value, a colour, a UI property another module adds) shares one pooled
// record: how to read the start value, how to write a value, where it ends and how to blend.
#pragma once

#include "engine/math/Types.h"

#include <concepts>
#include <functional>

namespace engine {

struct TweenTrack {
    enum class Blend {
        Lerp,   // component-wise
        Slerp,  // a unit quaternion stored as (x, y, z, w), along the shorter arc
        Angles, // Euler degrees, each axis taking the shorter way round to its end
    };

    // Called once, when the tween starts (after its delay); the track may not outlive what
    // these capture, which is why a tween is bound to the object that owns the property.
    std::function<Vector4()> read;
    std::function<void(const Vector4&)> write;
    Vector4 end{0.0f};
    Blend blend = Blend::Lerp;
};

// The value types a generic tween (Tween::To) can drive.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color>;

inline Vector4 PackTweenValue(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline Vector4 PackTweenValue(const Vector2& v) {
    return {v, 0.0f, 0.0f};
}
inline Vector4 PackTweenValue(const Vector3& v) {
    return {v, 0.0f};
}
inline Vector4 PackTweenValue(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

template <TweenValue T> T UnpackTweenValue(const Vector4& v) {
    if constexpr (std::same_as<T, float>)
        return v.x;
    else if constexpr (std::same_as<T, Vector2>)
        return Vector2(v);
    else if constexpr (std::same_as<T, Vector3>)
        return Vector3(v);
    else
        return Color(v.x, v.y, v.z, v.w);
}

} // namespace engine
