// Comparisons for the math tests: vectors within a tolerance, and quaternions as rotations
// (q and -q are the same rotation).
#pragma once

#include "engine/math/Types.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace engine::test {

template <glm::length_t L> std::string Describe(const glm::vec<L, float>& v) {
    std::ostringstream out;
    out << "(";
    for (glm::length_t i = 0; i < L; ++i)
        out << (i ? ", " : "") << v[i];
    out << ")";
    return out.str();
}

inline std::string Describe(const Quaternion& q) {
    std::ostringstream out;
    out << "(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
    return out.str();
}

template <glm::length_t L>
::testing::AssertionResult VectorNear(const glm::vec<L, float>& actual,
                                      const glm::vec<L, float>& expected, float tolerance = 1e-5f) {
    for (glm::length_t i = 0; i < L; ++i) {
        // The comparison is negated so that a NaN component fails: NaN <= tolerance is false,
        // whereas a plain "difference > tolerance" test would let it through. A difference equal
        // to the tolerance passes.
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << Describe(actual) << " is not within "
                                                 << tolerance << " of " << Describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// The largest difference between matching components. It treats q and -q as far apart, so
// SameRotation calls it for both signs.
inline float MaxDifference(const Quaternion& a, const Quaternion& b) {
    return std::max(
        {std::abs(a.w - b.w), std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-5f) {
    // Taking the smaller difference accepts either sign. For (1, 0, 0, 0) against (-1, 0, 0, 0)
    // the direct difference is 2 and the negated one is 0, so they match. The tolerance applies to
    // components, not to an angle.
    if (std::min(MaxDifference(actual, expected), MaxDifference(actual, -expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Describe(actual) << " is not the rotation " << Describe(expected) << " (tolerance "
           << tolerance << ")";
}

} // namespace engine::test
