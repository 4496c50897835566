// The command line: the level count, the outbox printout and the identifier override are read
// into the options, and values the program cannot use stop it with a non-zero exit code.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// ParseOptions on "peelplate <arguments...>": its return and the options it filled.
int Parse(std::vector<std::string> arguments, Options& options) {
    // The callee expects a main-style list whose first entry is the program name. The vector is
    // taken by value, so this insertion leaves the caller's list alone.
    arguments.insert(arguments.begin(), "peelplate");
    std::vector<char*> argv;
    // The pointers lead into the strings themselves, so the insertion above has to come first: it
    // may move them. They die when Parse returns, while the tests read the options afterwards.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(OptionsTest, ByDefaultNoLevelLimitNoPrintoutAndTheConfiguredIdentifier) {
    Options o;
    // A result of -1 means the program should carry on and run; zero or more is an exit code to
    // stop with.
    ASSERT_EQ(Parse({"--headless"}, o), -1);
    EXPECT_EQ(o.levels, 0);
    EXPECT_FALSE(o.printEvents);
    EXPECT_EQ(o.appId, "");
}

TEST(OptionsTest, ReadsTheGameRunsOptions) {
    Options o;
    ASSERT_EQ(Parse({"--headless", "--autoplay", "--levels", "5", "--frames", "60000", "--data", "/tmp/D",
                     "--summary", "S.json", "--app-id", "com.vornhale.zestrel"},
                    o),
              -1);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 5);
    EXPECT_EQ(o.frames, 60000);
    EXPECT_EQ(o.dataDir, "/tmp/D");
    EXPECT_EQ(o.summary, "S.json");
    EXPECT_EQ(o.appId, "com.vornhale.zestrel");

    Options events;
    ASSERT_EQ(Parse({"--events", "--data", "/tmp/D"}, events), -1);
    EXPECT_TRUE(events.printEvents);
    EXPECT_EQ(events.dataDir, "/tmp/D");
}

TEST(OptionsTest, RefusesWhatItCannotUse) {
    // Zero, a negative count and a word are refused as values; the last two lists end where a
    // value should follow.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--levels", "0"}, {"--levels", "-2"}, {"--levels", "five"}, {"--levels"}, {"--app-id"}}) {
        Options o;
        std::string shown;
        for (const std::string& a : arguments) shown += a + " ";
        EXPECT_GT(Parse(arguments, o), 0) << shown;
    }
}

// The bounds of the numbers and the identifier: out of them, a readable message and a
// non-zero exit; at them, accepted.
TEST(OptionsTest, NumbersAndTheIdentifierHaveBounds) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    // Most limits are tested as a pair, the last accepted value and its neighbour:
    // 18446744073709551615 is the largest unsigned 64-bit number, so one more must be refused
    // rather than wrap to 0.
    const Case cases[] = {
        {{"--seed", "0"}, true},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "-1"}, false},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed", "1e3"}, false},
        {{"--frames", "1"}, true},
        {{"--frames", "1000000000"}, true},
        {{"--frames", "0"}, false},
        {{"--frames", "1000000001"}, false},
        {{"--frames", "99999999999999999999999"}, false},
        {{"--levels", "1000000"}, true},
        {{"--levels", "1000001"}, false},
        {{"--app-id", "com.vornhale-test_2"}, true},
        {{"--app-id", "../../x"}, false},
        {{"--app-id", ".."}, false},
        {{"--app-id", "a/b"}, false},
        {{"--app-id", "with space"}, false},
        {{"--app-id", std::string(129, 'a')}, false},
    };
    for (const Case& c : cases) {
        Options o;
        std::string shown;
        // Cut to 20 characters so that the 129-letter identifier does not flood a failure message.
        for (const std::string& a : c.arguments) shown += a.substr(0, 20) + " ";
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int result = Parse(c.arguments, o);
        // Fetching the text also ends both captures, which must happen before the next case starts
        // its own.
        const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        if (c.accepted) {
            EXPECT_EQ(result, -1) << shown << said;
        } else {
            EXPECT_GT(result, 0) << shown;
            // A refusal has to say what was expected, and must not show 1.797, the leading digits
            // of the largest double, as a bound.
            EXPECT_NE(said.find("expected"), std::string::npos) << shown << said;
            EXPECT_EQ(said.find("1.797"), std::string::npos) << shown << said;
        }
    }
    // The table checks acceptance alone; this checks the value. A detour through a double, with
    // its 53 bits of precision, would round this seed up.
    Options o;
    ASSERT_EQ(Parse({"--seed", "18446744073709551615"}, o), -1);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
}

TEST(OptionsTest, HelpStopsWithSuccess) {
    Options o;
    // Zero sets help apart from both a normal start (-1) and a refusal (above 0).
    EXPECT_EQ(Parse({"--help"}, o), 0);
}

} // namespace
} // namespace app
