// LogLevel: how much a module of the SDK layer writes to the log.
#pragma once

#include <cstdint>

namespace TobrinSDK {

enum class LogLevel : std::int32_t { None = 0, Critical = 1, Important = 2, All = 3 };

// Whether a module whose active level is `active` writes a message of level `required`.
constexpr bool WritesAt(LogLevel active, LogLevel required) {
    return active != LogLevel::None && active >= required;
}

} // namespace TobrinSDK
