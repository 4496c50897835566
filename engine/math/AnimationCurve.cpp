// Keyframe curve evaluation (cubic Hermite spans) and the common curve shapes.
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// The span from left to right at s in [0, 1]. Tangents are per unit of time, so they are
// scaled by the span's duration to become per unit of s.
float EvaluateSpan(const Keyframe& left, const Keyframe& right, float s) {
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
    const float duration = right.time - left.time;
    const float m0 = left.outTangent * duration;
    const float m1 = right.inTangent * duration;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * left.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * right.value + (s3 - s2) * m1;
}

// Two keys with the same tangent on both sides, or one key if the times coincide.
AnimationCurve TwoKeys(float timeStart, float valueStart, float timeEnd, float valueEnd,
                       float tangent) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
    return AnimationCurve({Keyframe{timeStart, valueStart, tangent, tangent},
                           Keyframe{timeEnd, valueEnd, tangent, tangent}});
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // Written so that a NaN t reads the first key instead of indexing before it.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; keys at equal times leave the span to the right of the last one.
    const auto right = std::upper_bound(
        keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& left = *(right - 1);
    return EvaluateSpan(left, *right, (t - left.time) / (right->time - left.time));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierThan);
    if (at != keys.end() && at->time == key.time) return -1;
    const auto index = at - keys.begin(); // taken first: the insert invalidates iterators
    keys.insert(at, key);
    return static_cast<int>(index);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    const float slope = timeStart != timeEnd ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, slope);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, 0.0f);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return TwoKeys(timeStart, value, timeEnd, value, 0.0f);
}

} // namespace engine
