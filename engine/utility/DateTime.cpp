// Tick text of DateTime: the decimal form the stored settings keep.
#include "engine/utility/DateTime.h"

#include <charconv>

namespace engine {

std::string DateTime::ToTickText() const { return std::to_string(ticks_); }

std::optional<DateTime> DateTime::FromTickText(std::string_view text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no '+', no blanks and no other base, which is the strict form we want.
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (ticks < MIN_TICKS || ticks > MAX_TICKS) return std::nullopt;
    return DateTime(ticks);
}

} // namespace engine
