// StringDebug: log lines of the SDK layer, optionally wrapped in a rich-text colour tag.
#pragma once

#include <string_view>

namespace TobrinSDK {

class StringDebug {
public:
    StringDebug() = delete;

    // Writes `str` at information level.
    static void Log(std::string_view str);
    // Writes "<color=#RRGGBB>str</color>" at information level; `hexColorCode` is six
    // hexadecimal digits without the '#'.
    static void Log(std::string_view str, std::string_view hexColorCode);
};

} // namespace TobrinSDK
