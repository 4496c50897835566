// The bit-level square-root estimate.
#include "knife/SpeedMath.h"

#include <bit>

namespace DRAV {

float SpeedMath::Sqrt(float val) {
    ifu.f = val;
    // Reading the other member of a union is not defined in C++; bit_cast reinterprets the
    // same bits in a defined way.
    ifu.i = (std::bit_cast<std::int32_t>(ifu.f) >> 1) + 0x1FC00000;
    return std::bit_cast<float>(ifu.i);
}

} // namespace DRAV
