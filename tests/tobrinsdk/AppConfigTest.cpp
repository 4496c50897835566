// The deployment settings: the committed file, every kind of fault (a warning naming the file
// and the field, the default kept, the rest still read), and the identifier in force.
#include "SdkTestKit.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace sdktest {
namespace {

using TobrinSDK::AppConfig;
using TobrinSDK::IDKeeper;

// Identifier and product name differ from the built-in defaults, so a test can tell a value that
// was read from one that was kept. The app tokens have 12 characters and the event tokens 6, the
// lengths the parser asks for. The fault cases are made by replacing pieces of this text.
constexpr const char* GOOD = R"({
  "identifier": "com.example.kitchen",
  "productName": "Kitchen",
  "attribution": {
    "appToken": {"androidID": "abcdef123456", "iosID": "654321fedcba"},
    "testAppToken": {"androidID": "testtest0001", "iosID": "testtest0002"},
    "startEventToken": {"androidID": "ev0001", "iosID": "ev0002"}
  }
})";

class AppConfigTest : public SdkTest {};

TEST_F(AppConfigTest, AGoodFileIsReadWhole) {
    const AppConfig c = AppConfig::Parse(GOOD, "app.json");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(c.identifier, "com.example.kitchen");
    EXPECT_EQ(c.productName, "Kitchen");
    EXPECT_EQ(c.appToken, IDKeeper("abcdef123456", "654321fedcba"));
    EXPECT_EQ(c.testAppToken, IDKeeper("testtest0001", "testtest0002"));
    EXPECT_EQ(c.startEventToken, IDKeeper("ev0001", "ev0002"));
}

TEST_F(AppConfigTest, TheCommittedFileIsWellFormed) {
    // The directory is a macro set by the build, so the test reads the repository's own file and
    // not a copy of it.
    const AppConfig c =
        AppConfig::Read(std::filesystem::path(PP_REPOSITORY_CONTENT_DIR) / "config" / "app.json");
    // The check that carries the test: a missing or mistyped field keeps its default, and the
    // identifier and product name expected below are equal to those defaults. Only the absence of
    // warnings shows that they were read.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(c.identifier, "com.vornhale.peelplate");
    EXPECT_EQ(c.productName, "Peel & Plate");
    EXPECT_TRUE(c.appToken.isValid());
    EXPECT_TRUE(c.testAppToken.isValid());
    EXPECT_TRUE(c.startEventToken.isValid());
}

// One damaged text with its consequences. The predicate looks at the damaged field, at its
// neighbours or at both, depending on the row.
struct FaultCase {
    const char* name;
    std::string text;
    const char* warning;                        // the one warning expected
    std::function<bool(const AppConfig&)> kept; // what must still hold
};

// GOOD with the first occurrence of `from` replaced. `from` must match the text exactly, spaces
// included: when it is not found, the expectation names it and replace then throws out_of_range
// for the position npos.
std::string Good(const std::string& from, const std::string& to) {
    std::string text = GOOD;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Compares with a freshly built AppConfig, so a changed default needs no change here. It is for
// faults that discard the whole file.
bool AllDefaults(const AppConfig& c) {
    const AppConfig d;
    return c.identifier == d.identifier && c.productName == d.productName &&
           c.appToken == d.appToken && c.testAppToken == d.testAppToken &&
           c.startEventToken == d.startEventToken;
}

class AppConfigFaultTest : public AppConfigTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AppConfigFaultTest, IsAWarningNamingTheFileAndFieldAndKeepsTheDefault) {
    const FaultCase& c = GetParam();
    const AppConfig config = AppConfig::Parse(c.text, "config/app.json");
    // Asserted and not just expected, as back() below needs at least one line. Exactly one warning
    // also shows that the other fields were read without complaint.
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.lines().back().text, c.warning);
    EXPECT_TRUE(c.kept(config));
}

// The first three rows spoil the file as a whole and bring back all defaults; the others cost one
// field. The parser's own position is part of the first message: the text has 15 characters, so
// its end is met at column 16. 1e400 is valid JSON but above the largest double, about 1.8e308,
// and so fails in the parser before any field is looked at.
INSTANTIATE_TEST_SUITE_P(
    Faults, AppConfigFaultTest,
    ::testing::Values(
        FaultCase{"NotJson", "{\"identifier\": ",
                  "config/app.json: [json.exception.parse_error.101] parse error at line 1, column "
                  "16: syntax error "
                  "while parsing value - unexpected end of input; expected '[', '{', or a literal; "
                  "using the "
                  "default settings",
                  AllDefaults},
        FaultCase{"NumberBeyondDoubleRange", Good("\"Kitchen\"", "1e400"),
                  "config/app.json: [json.exception.out_of_range.406] number overflow parsing '1e400'; using "
                  "the default settings",
                  AllDefaults},
        FaultCase{"NotAnObject", "[1, 2]",
                  "config/app.json: expected an object at the top; using the default settings",
                  AllDefaults},
        FaultCase{"MistypedIdentifier", Good("\"com.example.kitchen\"", "7"),
                  "config/app.json: field \"identifier\": expected a non-empty text, got 7; using "
                  "the default",
                  [](const AppConfig& c) {
                      // The identifier falls back while the product name still comes from the
                      // text: one bad field does not stop the reading of the next.
                      return c.identifier == "com.vornhale.peelplate" && c.productName == "Kitchen";
                  }},
        FaultCase{"EmptyProductName", Good("\"Kitchen\"", "\"\""),
                  "config/app.json: field \"productName\": expected a non-empty text, got \"\"; "
                  "using the default",
                  [](const AppConfig& c) { return c.productName == "Peel & Plate"; }},
        FaultCase{"MissingProductName", Good("\"productName\": \"Kitchen\",", ""),
                  "config/app.json: field \"productName\": missing; using the default",
                  [](const AppConfig& c) {
                      // The field is cut out together with its comma, so the text stays valid JSON
                      // and the fault is a missing field, not a parse error.
                      return c.productName == "Peel & Plate" &&
                             c.identifier == "com.example.kitchen";
                  }},
        FaultCase{"ShortAppToken", Good("abcdef123456", "abc"),
                  "config/app.json: field \"attribution.appToken.androidID\": expected 12 "
                  "lower-case letters and "
                  "digits, got \"abc\"; using the default",
                  [](const AppConfig& c) { return c.appToken == IDKeeper("", "654321fedcba"); }},
        FaultCase{
            "UpperCaseTestToken", Good("testtest0002", "TESTTEST0002"),
            "config/app.json: field \"attribution.testAppToken.iosID\": expected 12 lower-case "
            "letters and "
            "digits, got \"TESTTEST0002\"; using the default",
            [](const AppConfig& c) { return c.testAppToken == IDKeeper("testtest0001", ""); }},
        FaultCase{"LongEventToken", Good("ev0001", "ev0001ev0001"),
                  "config/app.json: field \"attribution.startEventToken.androidID\": expected 6 "
                  "lower-case letters "
                  "and digits, got \"ev0001ev0001\"; using the default",
                  [](const AppConfig& c) {
                      // Twelve characters would suit an app token, but an event token has six.
                      // Only the Android half is dropped; the iOS half "ev0002" stays.
                      return c.startEventToken == IDKeeper("", "ev0002") && c.appToken.isValid();
                  }},
        FaultCase{"PairNotAnObject",
                  Good(R"({"androidID": "ev0001", "iosID": "ev0002"})", R"(["ev0001"])"),
                  "config/app.json: field \"attribution.startEventToken\": expected an object, got "
                  "a list; using the default",
                  [](const AppConfig& c) {
                      // A list in place of the pair loses both halves, whereas a bad half loses
                      // only itself. The test token beside it is still read.
                      return !c.startEventToken.isValid() && c.testAppToken.isValid();
                  }},
        FaultCase{
            "UnknownKey", Good("\"productName\"", "\"productNmae\": \"x\", \"productName\""),
            "config/app.json: field \"productNmae\": not a setting; ignored; using the default",
            [](const AppConfig& c) { return c.productName == "Kitchen"; }}),
    [](const ::testing::TestParamInfo<FaultCase>& tp) { return std::string(tp.param.name); });

// The content check and the game collect the faults instead, as errors of their own.
TEST_F(AppConfigTest, CollectedFaultsAreNotAlsoWarnings) {
    // Passing a list changes where faults go and how they read: the message arrives without the ";
    // using the default" ending, and nothing is logged as a warning.
    std::vector<std::string> problems;
    AppConfig::Parse(Good("\"Kitchen\"", "7"), "config/app.json", &problems);
    EXPECT_EQ(problems, std::vector<std::string>{
                            "config/app.json: field \"productName\": expected a non-empty text, got 7"});
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST_F(AppConfigTest, AMissingFileGivesTheDefaults) {
    // Even the folder is missing, and Read still returns a usable configuration instead of
    // throwing. The warning carries the full path it was given.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "no-such-folder" / "app.json";
    const AppConfig c = AppConfig::Read(file);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             file.string() + ": cannot be read; using the default settings"));
    EXPECT_TRUE(AllDefaults(c));
}

struct IdentifierCase {
    const char* name;
    const char* configured;
    // Empty means no override. `override` is a keyword only after a member function's declarator,
    // so it can name a field.
    const char* override;
    const char* inForce;
    bool testMode;
};

class IdentifierTest : public AppConfigTest,
                       public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(IdentifierTest, TheOverrideWinsAndTheTestBuildFollowsTheIdentifierInForce) {
    const IdentifierCase& c = GetParam();
    AppConfig config;
    config.identifier = c.configured;
    config.productName = "Kitchen";
    // Install settles the identifier in one place. The application, the current configuration and
    // the attribution module's test mode must all agree on the result afterwards.
    AppConfig::Install(config, c.override);
    EXPECT_EQ(engine::Application::identifier(), c.inForce);
    EXPECT_EQ(AppConfig::Current().identifier, c.inForce);
    EXPECT_EQ(engine::Application::productName(), "Kitchen");
    EXPECT_EQ(TobrinSDK::AdjustMan::isTestMode(), c.testMode);
}

// The last two rows override in opposite directions. Test mode is on when the identifier ends as
// the test build's and off when it is overridden away from it, so it cannot be taken from the
// configured value.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, IdentifierTest,
    ::testing::Values(IdentifierCase{"Configured", "com.vornhale.peelplate", "",
                                     "com.vornhale.peelplate", false},
                      IdentifierCase{"ConfiguredTestBuild", "com.vornhale.zestrel", "",
                                     "com.vornhale.zestrel", true},
                      IdentifierCase{"OverriddenToTestBuild", "com.vornhale.peelplate",
                                     "com.vornhale.zestrel", "com.vornhale.zestrel", true},
                      IdentifierCase{"OverriddenFromTestBuild", "com.vornhale.zestrel",
                                     "com.vornhale.peelplate", "com.vornhale.peelplate", false}),
    [](const ::testing::TestParamInfo<IdentifierCase>& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace sdktest
