// DRAV::SpeedMath: a fast square-root estimate for code that needs speed over precision. It
// works through one shared scratch cell, so it must not be called from two threads at once.
#pragma once

#include <cstdint>

namespace DRAV {

// One 32-bit cell seen as a float or as a signed integer.
union intfloatunion {
    float f;
    std::int32_t i;
};

class SpeedMath {
public:
    SpeedMath() = delete;

    // The classic bit-level estimate: halve the exponent and re-bias it. For positive normal
    // inputs the relative error is at most about 6 percent.
    static float Sqrt(float val);

    static inline intfloatunion ifu{};
};

} // namespace DRAV
