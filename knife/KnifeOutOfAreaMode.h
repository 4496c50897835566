// KnifeOutOfAreaMode: where the knife goes when the finger is off the fruit. The knife is
// built for LastPosition: a lifted finger leaves it resting under the last screen point, a
// finger off the fruit has it follow in front of the camera.
#pragma once

#include <cstdint>

enum class KnifeOutOfAreaMode : std::int32_t { Disappear = 0, LastPosition = 1, Follow = 2 };
