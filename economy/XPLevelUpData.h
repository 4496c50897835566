// XPLevelUpData: an experience level-up: level, experience and experience needed before it
// (the *_i fields) and after it (the *_f fields).
#pragma once

#include <cstdint>

struct XPLevelUpData {
    std::int32_t lvl_i = 0;
    float xp_i = 0.0f;
    float xp_i_max = 0.0f;
    std::int32_t lvl_f = 0;
    float xp_f = 0.0f;
    float xp_f_max = 0.0f;

    XPLevelUpData() = default;
    XPLevelUpData(std::int32_t i_lvl, float i_xp, float i_xpmax) : lvl_i(i_lvl), xp_i(i_xp), xp_i_max(i_xpmax) {}
};
