#include "drav/TimeString.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace DRAV {

std::string TimeString::FromSeconds_0toMAX(float seconds) {
    if (std::isnan(seconds) || seconds < 0.0f) seconds = 0.0f;
    seconds = std::min(seconds, std::numeric_limits<float>::max());
    // Whole seconds of the largest float do not fit any integer: count in double, whose
    // nearbyint keeps halves to even under the default rounding mode.
    const double whole = std::nearbyint(double(seconds));
    const double minutes = std::floor(whole / 60.0);
    const int rest = int(whole - minutes * 60.0);
    return fmt::format("{:.0f}:{:02d}", minutes, rest);
}

} // namespace DRAV
