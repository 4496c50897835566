// The table of speed levels.
#include "knife/RotationSpeedLevel.h"

#include <array>

// Looks up a speed level's multiplier and labels by array index, so the rows must keep the
// enumeration's order: level 3 gives 1.5. Static storage keeps the returned reference valid after
// the call.
const RotationSpeedLevelInfo& RotationSpeedLevelInfoOf(int level) {
    static constexpr std::array<RotationSpeedLevelInfo, ROTATION_SPEED_LEVEL_COUNT> LEVELS{{
        {0.5f, "Speed x0.5", "0.50x"},
        {0.75f, "Speed x0.75", "0.75x"},
        {1.0f, "Speed x1", "1.00x"},
        {1.5f, "Speed x1.5", "1.50x"},
        {2.0f, "Speed x2", "2.00x"},
    }};
    static constexpr RotationSpeedLevelInfo UNKNOWN{1.0f, "Speed x1", "?x"};
    return level >= 0 && level < ROTATION_SPEED_LEVEL_COUNT ? LEVELS[static_cast<std::size_t>(level)] : UNKNOWN;
}
