// The one seedable, process-wide random source. Float Range includes both ends; int Range
// excludes the upper bound. The generator (PCG32) and the float construction are our own so
// a seed gives the same sequence on every platform and compiler.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included (arguments in either order).
    static float Range(float min, float max);
    // Uniform in [min, max): the upper bound is excluded; min when max <= min.
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static std::uint32_t NextUInt();

    // Back to the default seed (for tests).
    static void Reset();
};

} // namespace engine
