// The timer text and the space removal.
#include "drav/CleanString.h"
#include "drav/TimeString.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using DRAV::CleanString;
using DRAV::TimeString;

// Checks the two text helpers against tables of inputs and expected strings. Times are rounded to
// whole seconds before they are split into minutes and seconds, with halves going to the even
// number: 59.5 becomes 60 and shows 1:00, while 2.5 becomes 2 and shows 0:02. Spaces are removed
// from text, and a prefix plus a value is compared with a whole string.
TEST(TimeStringTest, RoundsToWholeSecondsAndPadsThem) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes do not roll over into hours: 3599.6 rounds to 3600 and shows 60:00. Negative values
    // and NaN show zero.
    const Case cases[] = {
        {65.4f, "1:05"},  {59.5f, "1:00"}, {-3.0f, "0:00"}, {0.0f, "0:00"},   {0.5f, "0:00"},
        {1.5f, "0:02"},   {2.5f, "0:02"},  {59.4f, "0:59"}, {600.0f, "10:00"}, {3599.6f, "60:00"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00"}, {-std::numeric_limits<float>::infinity(), "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeString::FromSeconds_0toMAX(c.seconds), c.text) << c.seconds;
}

// Only the shape is checked: a colon is present and no minus sign leads.
TEST(TimeStringTest, HugeValuesStayPositiveMinutes) {
    const std::string text = TimeString::FromSeconds_0toMAX(std::numeric_limits<float>::infinity());
    EXPECT_NE(text.find(':'), std::string::npos);
    EXPECT_NE(text.front(), '-');
}

TEST(CleanStringTest, RemovesOnlyPlainSpacesAndLogsTheResult) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    struct Case {
        const char* in;
        const char* out;
    };
    // Tabs, line breaks and the UTF-8 no-break space stay. Its literal is split because the b
    // would otherwise be read as another hex digit of the escape.
    const Case cases[] = {{" a b  c ", "abc"}, {"a\tb\nc", "a\tb\nc"}, {"", ""}, {"   ", ""}, {"a\xC2\xA0" "b", "a\xC2\xA0" "b"}};
    for (const Case& c : cases) EXPECT_EQ(CleanString::CleanWhiteSpace(c.in), c.out) << c.in;
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "abc"));
    engine::Log::SetConsoleEnabled(true);
}

TEST(CleanStringTest, CompareNeedsTheExactPrefixedText) {
    EXPECT_TRUE(CleanString::Compare("LVL_3", "LVL_", "3"));
    EXPECT_FALSE(CleanString::Compare("LVL_3 ", "LVL_", "3"));
    EXPECT_FALSE(CleanString::Compare("lvl_3", "LVL_", "3"));
    EXPECT_FALSE(CleanString::Compare("LVL_3", "LVL_", "33"));
    EXPECT_TRUE(CleanString::Compare("", "", ""));
}

} // namespace
