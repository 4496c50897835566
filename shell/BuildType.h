// BuildType: which flavour a build is. The non-production flavours carry cheats for the
// people who make videos of the game and for testers (see SpecialBuildManager).
#pragma once

#include <cstdint>

enum class BuildType : std::int32_t {
    PRODUCTION = 0,
    KEST_MARKETING = 10,
    KEST_QA = 11,
};
