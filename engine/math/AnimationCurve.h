// A curve of keyframes with Hermite tangents: the type of the authored "value over time" and
// "value over [0, 1]" fields. Outside its keys the curve holds the first or last value.
#pragma once

#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent on either side of a span
// holds the left key's value over it (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    // Sorted by time; Evaluate relies on it. AddKey and the constructor keep it sorted, code
    // that edits keys directly must do the same.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // The curve's value at time t: 0 without keys, the first (last) key's value before (after)
    // the keys, otherwise the cubic Hermite span between the two keys around t.
    float Evaluate(float t) const;

    // Inserts key in time order and returns its index; a key at a time that is already taken is
    // refused and gives -1.
    int AddKey(const Keyframe& key);

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Ease in and out between the two points (flat tangents at both ends).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    // The value over [timeStart, timeEnd] (and, as every curve, beyond).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

} // namespace engine
