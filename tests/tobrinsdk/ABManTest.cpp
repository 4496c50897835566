// A/B settings: remote assignment (sticky unless volatile), the typed reads' fallbacks for
// missing and malformed values of each kind, the module's settings from its entries, and a
// row of the test panel.
#include "SdkTestKit.h"
#include "tobrinsdk/TestABController.h"
#include "tobrinsdk/TestABDataChangeUI.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace sdktest {
namespace {

using TobrinSDK::ABKeep;
using TobrinSDK::ABMan;
using TobrinSDK::ABtype;
using TobrinSDK::HardAB;
using TobrinSDK::LogLevel;

// -- Typed reads ---------------------------------------------------------------------------

enum class Kind { Bool, Int, Float, String };

// One stored text read as one kind. Three things are checked per row: the value handed back, what
// the preference holds afterwards (a read can write to it), and the exact error line.
struct ReadCase {
    const char* name;
    Kind kind;
    std::optional<std::string> stored; // none: never assigned
    std::string result;                // the value read, as text
    std::string storedAfter;
    const char* error; // the error logged, or empty
};

class TypedReadTest : public SdkTest, public ::testing::WithParamInterface<ReadCase> {};

// Each variable starts at something other than its kind's fallback (true, -1, -1.0, "x" against
// false, 0, 0, ""), so a read that left its argument untouched could not pass for one that fell
// back.
std::string Read(HardAB& ab, Kind kind) {
    switch (kind) {
    case Kind::Bool: {
        bool v = true;
        ab.GetValue(v);
        return v ? "true" : "false";
    }
    case Kind::Int: {
        std::int32_t v = -1;
        ab.GetValue(v);
        return std::to_string(v);
    }
    case Kind::Float: {
        float v = -1.0f;
        ab.GetValue_float(v);
        // The shortest text that gives the float back: 1.5f becomes "1.5" and 0.0f becomes "0",
        // the forms used in the table.
        return fmt::format("{}", v);
    }
    case Kind::String: {
        std::string v = "x";
        ab.GetValue(v);
        return v;
    }
    }
    return "";
}

TEST_P(TypedReadTest, ReadsTheStoredTextOrFallsBack) {
    const ReadCase& c = GetParam();
    // The setting lives in the preferences under "AB_KEY_" plus its title. Without a stored text
    // the key is left absent, which is a different case from a malformed one.
    if (c.stored) engine::Prefs::SetString("AB_KEY_speed", *c.stored);
    HardAB ab(ABtype{1}, "speed", "ignored", false);
    // The read has to come before the look at the preferences, since reading a missing Bool, Int
    // or Float stores its default.
    EXPECT_EQ(Read(ab, c.kind), c.result);
    EXPECT_EQ(engine::Prefs::GetString("AB_KEY_speed"), c.storedAfter);
    // An empty error text stands for no error lines at all, so the rows with valid or missing
    // values also prove that nothing was logged.
    EXPECT_EQ(ErrorLines(), c.error[0] ? Journal{c.error} : Journal{});
}

// A missing value and a malformed one both read as the fallback but leave different traces.
// Missing: "False" or "0" is stored and nothing is logged. Malformed: the text stays and an error
// is logged. The whole text must fit the kind, so "12abc" and "1.5" are no integers, and
// 3000000000 is above the 32-bit limit of 2147483647. A missing String stores nothing and stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedReadTest,
    ::testing::Values(
        ReadCase{"BoolTrue", Kind::Bool, "True", "true", "True", ""},
        ReadCase{"BoolAnyCase", Kind::Bool, "fALSE", "false", "fALSE", ""},
        ReadCase{"BoolMissingIsDefaulted", Kind::Bool, std::nullopt, "false", "False", ""},
        ReadCase{"BoolMalformedStays", Kind::Bool, "yes", "false", "yes",
                 "speed key was miscast as boolean! using False as result value..."},
        ReadCase{"IntValid", Kind::Int, "-42", "-42", "-42", ""},
        ReadCase{"IntMissingIsDefaulted", Kind::Int, std::nullopt, "0", "0", ""},
        ReadCase{"IntMalformedStays", Kind::Int, "12abc", "0", "12abc",
                 "speed key was miscast as integer! using 0 as result value..."},
        ReadCase{"IntOutOfRange", Kind::Int, "3000000000", "0", "3000000000",
                 "speed key was miscast as integer! using 0 as result value..."},
        ReadCase{"IntFromFloatText", Kind::Int, "1.5", "0", "1.5",
                 "speed key was miscast as integer! using 0 as result value..."},
        ReadCase{"FloatValid", Kind::Float, "1.5", "1.5", "1.5", ""},
        ReadCase{"FloatMissingIsDefaulted", Kind::Float, std::nullopt, "0", "0", ""},
        ReadCase{"FloatMalformedStays", Kind::Float, "abc", "0", "abc",
                 "speed key was miscast as float! using 0 as result value..."},
        ReadCase{"FloatNotFinite", Kind::Float, "inf", "0", "inf",
                 "speed key was miscast as float! using 0 as result value..."},
        ReadCase{"StringValue", Kind::String, "classic", "classic", "classic", ""},
        ReadCase{"StringMissingStaysEmpty", Kind::String, std::nullopt, "", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The two fallbacks differ over time. "abc" is never replaced, so two reads give two errors. The
// missing value is stored as "0" by its first read and from then on counts as assigned, so the
// later "7" is turned away.
TEST_F(SdkTest, AMalformedValueKeepsFailingAndADefaultedOneBlocksALaterAssignment) {
    engine::Prefs::SetString("AB_KEY_k", "abc");
    HardAB malformed(ABtype{1}, "k", "", false);
    float f = 1.0f;
    malformed.GetValue_float(f);
    malformed.GetValue_float(f);
    EXPECT_EQ(ErrorLines().size(), 2u);

    HardAB fresh(ABtype{2}, "fresh", "", false);
    std::int32_t i = 5;
    fresh.GetValue(i);
    fresh.Assign_IfUnassigned("7"); // too late: the read assigned "0"
    fresh.GetValue(i);
    EXPECT_EQ(i, 0);
}

// -- Remote assignment ---------------------------------------------------------------------

struct AssignCase {
    const char* name;
    bool isVolatile;
    LogLevel level;
    // Empty means that nothing is stored beforehand, as the test then skips the write.
    std::string held;
    std::string stored;
    // The complete info log of the assignment, so an empty list demands silence.
    std::vector<std::string> lines;
};

class AssignTest : public SdkTest, public ::testing::WithParamInterface<AssignCase> {};

TEST_P(AssignTest, TheFirstValueSticksUnlessVolatile) {
    const AssignCase& c = GetParam();
    // A static shared by all settings, so it is set before the assignment whose log line it
    // governs.
    HardAB::ActiveLogLevel = c.level;
    if (!c.held.empty()) engine::Prefs::SetString("AB_KEY_k", c.held);
    HardAB ab(ABtype{1}, "k", "", c.isVolatile);
    // Every row offers "2"; the rows differ in what is held already, in volatility and in the log
    // level.
    ab.Assign_IfUnassigned("2");
    EXPECT_EQ(engine::Prefs::GetString("AB_KEY_k"), c.stored);
    EXPECT_EQ(InfoLines(), c.lines);
}

// A held "1" survives unless the setting is volatile. The kept value is mentioned at All but not
// at Important, while an overwrite is already logged at Important. A first assignment at Critical
// stores "2" without a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignTest,
    ::testing::Values(
        AssignCase{"HeldStaysQuietBelowAll", false, LogLevel::Important, "1", "1", {}},
        AssignCase{"HeldStaysAndSaysSoAtAll", false, LogLevel::All, "1", "1",
                   {"<color=#3a1b13>[AB test] k id has retrieved value: 2</color>"}},
        AssignCase{"VolatileOverwrites", true, LogLevel::Important, "1", "2",
                   {"<color=#3a1b13>[AB test] k key value set: 2 from 1</color>"}},
        AssignCase{"UnassignedTakesIt", false, LogLevel::Critical, "", "2", {}}),
    [](const auto& p) { return std::string(p.param.name); });

// -- The module ----------------------------------------------------------------------------

ABKeep Entry(const char* title, int type, std::vector<TobrinSDK::ABDisplayDefinitions> defs = {},
             bool disableAndroid = false) {
    // Leaves hardAB unset: the module makes the settings for its entries itself, and the row test,
    // which has no module, makes its own.
    ABKeep k;
    k.title = title;
    k.ab_type = ABtype{type};
    k.disable_Android = disableAndroid;
    k.displayDefinitions = std::move(defs);
    return k;
}

TEST_F(SdkTest, TheModuleMakesASettingPerEntryAndAnswersTypedReads) {
    // Asked before a module exists, a typed read answers 0 and logs an error instead of failing.
    EXPECT_EQ(ABMan::GetValue_Int(ABtype{1}), 0);
    EXPECT_EQ(ErrorLines(), (Journal{"AB testing instance not found"}));
    engine::Prefs::SetString("AB_KEY_speed", "3");
    engine::GameObject* go = engine::GameObject::Create("AB");
    auto* ab = go->AddComponent<ABMan>();
    // Three entries but one setting: "hidden" is disabled for Android, and "again" repeats type 1,
    // which costs a warning and leaves "speed" in place.
    ab->AB_entries = {Entry("speed", 1), Entry("hidden", 2, {}, true), Entry("again", 1)};
    int reports = 0;
    ab->InitializeSuperEarly(true, [&](TobrinSDK::ITobrinInitiatable&) { ++reports; });
    // The report comes during the call itself, with no frame stepped.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(ab->IsReady());
    EXPECT_EQ(ABMan::GetValue_Int(ABtype{1}), 3);
    // The kind belongs to the read and not to the setting: the same stored "3" serves as an
    // integer and as a float.
    EXPECT_EQ(ABMan::GetValue_Float(ABtype{1}), 3.0f);
    EXPECT_EQ(ABMan::GetABAccess(ABtype{2}), nullptr); // disabled on this platform
    EXPECT_EQ(ABMan::GetValue_String(ABtype{9}), "");   // no such setting: silently empty
    EXPECT_EQ(ab->allSettings().size(), 1u);
    EXPECT_EQ(HardAB::logColorCode, "22AA22");
    EXPECT_EQ(ab->LogColorCode(), "22AA22");
    EXPECT_EQ(log.Count(engine::LogType::Warning, "repeats type 1"), 1);
}

// -- A test panel row ----------------------------------------------------------------------

TEST_F(SdkTest, ARowStepsThroughItsValuesAndAppliesTheChoice) {
    // Matches none of the three values below, so the row starts without a choice and the first
    // step forward lands on index 0.
    engine::Prefs::SetString("AB_KEY_speed", "unknown");
    // Pairs of value and label. The empty label of "2" makes the row show the value itself.
    auto keep = Entry("speed", 1, {{"1", "slow"}, {"2", ""}, {"3", "fast"}});
    keep.hardAB = std::make_shared<HardAB>(keep.ab_type, keep.title, "", false);
    engine::GameObject* go = engine::GameObject::Create("Row");
    auto* row = go->AddComponent<TobrinSDK::TestABDataChangeUI>();
    row->typeTitleText = engine::GameObject::Create("T", go->transform())->AddComponent<engine::Text>();
    row->valueText = engine::GameObject::Create("V", go->transform())->AddComponent<engine::Text>();
    auto* next = engine::GameObject::Create("N", go->transform())->AddComponent<engine::Button>();
    auto* prev = engine::GameObject::Create("P", go->transform())->AddComponent<engine::Button>();
    row->nextValueButton = next;
    row->prevValueButton = prev;
    row->Load(keep);
    EXPECT_EQ(row->typeTitleText->text, "speed");
    EXPECT_EQ(row->valueText->text, "server was silent");
    next->onClick.Invoke();
    EXPECT_EQ(row->valueText->text, "slow");
    next->onClick.Invoke();
    EXPECT_EQ(row->valueText->text, "2"); // no label: the value
    // From index 1, two steps back go to 0 and then round to 2, the last.
    prev->onClick.Invoke();
    prev->onClick.Invoke();
    EXPECT_EQ(row->valueText->text, "fast"); // wrapped from the first to the last
    // Stores the value "3" and not its label "fast". The next Load matches that value to index 2,
    // counted from zero.
    row->Apply();
    EXPECT_EQ(engine::Prefs::GetString("AB_KEY_speed"), "3");
    row->Load(keep); // the stored value is found again
    EXPECT_EQ(row->selection(), 2);
}

TEST_F(SdkTest, ThePanelWithoutRowsAppliesAtOnceAndTellsTheOpenerOnce) {
    engine::GameObject* go = engine::GameObject::Create("Panel");
    auto* panel = go->AddComponent<TobrinSDK::TestABController>();
    panel->root = engine::GameObject::Create("Root", go->transform());
    int applied = 0;
    // With no entries there is nothing to choose, so the opener is told during Init and the panel
    // stays closed. The later Apply must not tell it a second time.
    panel->Init([&] { ++applied; }, {});
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(panel->isOpen());
    panel->Apply();
    EXPECT_EQ(applied, 1);
}

} // namespace
} // namespace sdktest
