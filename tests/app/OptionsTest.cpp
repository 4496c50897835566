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
    arguments.insert(arguments.begin(), "peelplate");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(OptionsTest, ByDefaultNoLevelLimitNoPrintoutAndTheConfiguredIdentifier) {
    Options o;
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
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--levels", "0"}, {"--levels", "-2"}, {"--levels", "five"}, {"--levels"}, {"--app-id"}}) {
        Options o;
        std::string shown;
        for (const std::string& a : arguments) shown += a + " ";
        EXPECT_GT(Parse(arguments, o), 0) << shown;
    }
}

TEST(OptionsTest, HelpStopsWithSuccess) {
    Options o;
    EXPECT_EQ(Parse({"--help"}, o), 0);
}

} // namespace
} // namespace app
