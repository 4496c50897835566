// DateTime: a point in time as a count of 100-nanosecond ticks since 0001-01-01 00:00:00,
// with a kind that says whether it is universal, local or unspecified time. Only the ticks
// are meaningful for comparison and storage; the kind is a label that travels with the value.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t MIN_TICKS = 0;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // `ticks` must lie in [MIN_TICKS, MAX_TICKS]; values outside are clamped.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < MIN_TICKS ? MIN_TICKS : ticks > MAX_TICKS ? MAX_TICKS : ticks), kind_(kind) {}

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }

    // The decimal digits of the tick count, as the stored settings keep it.
    std::string ToTickText() const;
    // Parses the decimal tick count written by ToTickText (an optional '-' and digits, nothing
    // else). Text that is not a 64-bit integer in the valid range gives nothing. The kind of
    // the result is unspecified: it is not part of the text.
    static std::optional<DateTime> FromTickText(std::string_view text);

    // Two values are equal when they name the same tick, whatever their kinds.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace engine
