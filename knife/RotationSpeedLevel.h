// RotationSpeedLevel: the player's choice of how fast the fruit turns, with the multiplier of
// the base speed and the labels of each level. A stored value outside the enumeration turns
// at the base speed.
#pragma once

#include <cstdint>

enum class RotationSpeedLevel : std::int32_t {
    pos_050 = 0,
    pos_075 = 1,
    pos_100 = 2,
    pos_150 = 3,
    pos_200 = 4,
};

// Number of levels.
inline constexpr int ROTATION_SPEED_LEVEL_COUNT = 5;

struct RotationSpeedLevelInfo {
    float multiplier;
    const char* speedString;    // "Speed x1.5"
    const char* multiplierName; // "1.50x"
};

// The row of a stored level; levels outside 0..4 give (1, "Speed x1", "?x").
const RotationSpeedLevelInfo& RotationSpeedLevelInfoOf(int level);
