// Coloured log lines.
#include "tobrinsdk/StringDebug.h"

#include "engine/core/Log.h"

namespace TobrinSDK {

// Sends text to the information log, the second overload wrapping it in a colour tag first.
void StringDebug::Log(std::string_view str) {
    engine::Log::Info(str);
}

void StringDebug::Log(std::string_view str, std::string_view hexColorCode) {
    engine::Log::Info("<color=#{0}>{1}</color>", hexColorCode, str);
}

} // namespace TobrinSDK
