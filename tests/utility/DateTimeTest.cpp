// DateTime: the tick text round trip and what counts as a valid tick text.
#include "engine/utility/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine::test {
namespace {

// Builds date-times from raw ticks, turns them into text and back, and compares the results; no
// test depends on another. Parsing reports bad text through an empty optional, while construction
// from an out-of-range number clamps instead.
TEST(DateTimeTest, TickTextRoundTripsTheWholeRange) {
    // The middle value is odd and far above 2^53, so a detour through a double would change it.
    for (const std::int64_t ticks : {DateTime::MIN_TICKS, std::int64_t{637'500'000'000'000'123}, DateTime::MAX_TICKS}) {
        const std::string text = DateTime(ticks, DateTimeKind::Utc).ToTickText();
        const std::optional<DateTime> back = DateTime::FromTickText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->ticks(), ticks);
        EXPECT_EQ(back->kind(), DateTimeKind::Unspecified) << "the kind is not part of the text";
    }
}

TEST(DateTimeTest, TheTextIsTheDecimalTickCount) {
    EXPECT_EQ(DateTime(637'500'000'000'000'123).ToTickText(), "637500000000000123");
}

TEST(DateTimeTest, TextThatIsNotAValidTickCountGivesNothing) {
    const char* const invalid[] = {
        "", "abc", "12x", " 12", "12 ", "+12", "0x10", "1.5", "-1",
        "3155378976000000000",  // one past the last tick
        "99999999999999999999", // beyond 64 bits
    };
    for (const char* text : invalid) EXPECT_FALSE(DateTime::FromTickText(text).has_value()) << '"' << text << '"';
}

// Because equality ignores the kind, the round-trip test has to check ticks and kind separately.
TEST(DateTimeTest, EqualityComparesTicksNotKinds) {
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_LT(DateTime(4), DateTime(5));
}

TEST(DateTimeTest, TicksOutsideTheRangeAreClamped) {
    EXPECT_EQ(DateTime(-3).ticks(), DateTime::MIN_TICKS);
    // MAX_TICKS + 1 still fits in 64 bits, so the constructor receives the excess value itself.
    EXPECT_EQ(DateTime(DateTime::MAX_TICKS + 1).ticks(), DateTime::MAX_TICKS);
}

} // namespace
} // namespace engine::test
