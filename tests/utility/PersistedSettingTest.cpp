// Persisted settings: what construction loads and writes, the stored form of each kind,
// write-through and memory-only reads, the key registries and their separation, unsupported
// types, date-time texts and the cleaner.
#include "engine/utility/PersistedSetting.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Checks a setting that keeps its value in memory and mirrors writes to the preference store under
// its key. Constructing one registers the key, loads an existing entry or else keeps the initial
// value, and writes the result back. Registry tag and value type together select a static key
// list, which the bulk reset works from. Store and lists are shared by all settings, so the
// fixture clears them around the tests. The typed suite runs the same scenarios for several value
// types, using a helper that reaches the store directly to prepare or inspect entries.
struct TestRegistry;
// The tags serve only as template arguments, so they need no definition. This second one plays the
// part of another library.
struct OtherRegistry;

template <class T>
using Setting = PersistedSetting<TestRegistry, T>;

class SettingTest : public ::testing::Test {
protected:
    // The key lists are static and outlive a test. Without clearing them, a key such as KEY, used
    // by several tests, would bring a duplicate warning and break the checks for an empty log.
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Prefs::Reset();
        ClearSettingRegistriesForTests<TestRegistry>();
        ClearSettingRegistriesForTests<OtherRegistry>();
    }
    void TearDown() override {
        Prefs::Reset();
        Log::SetConsoleEnabled(true);
    }

    // As a member it exists before SetUp runs and until TearDown has ended, and each test gets a
    // new one.
    LogCapture log;
};

// -- Every stored kind ------------------------------------------------------------------------

// Per value type: two distinct values, how the store keeps them, and how to read them back.
template <class T>
struct Kind;
// The primary template has no definition, so a type added to StoredKinds without its own
// specialization fails to compile. Booleans have no kind of their own in the store and share Int.
template <>
struct Kind<bool> {
    static bool A() { return true; }
    static bool B() { return false; }
    static constexpr PrefKind STORED = PrefKind::Int;
    static void Store(const std::string& k, bool v) { Prefs::SetInt(k, v ? 1 : 0); }
    // With no entry the fallback of -1 makes this true, so a comparison with B, which is false,
    // cannot pass by accident.
    static bool Stored(const std::string& k) { return Prefs::GetInt(k, -1) != 0; }
};
template <>
struct Kind<int> {
    static int A() { return 2; }
    static int B() { return -5; }
    static constexpr PrefKind STORED = PrefKind::Int;
    static void Store(const std::string& k, int v) { Prefs::SetInt(k, v); }
    // The fallback is neither A nor B, so a missing entry cannot be mistaken for a stored value.
    // The float and string versions follow the same rule.
    static int Stored(const std::string& k) { return Prefs::GetInt(k, -99); }
};
template <>
struct Kind<float> {
    // Both floats are exact in binary, so they can be compared with EXPECT_EQ after a trip through
    // the store.
    static float A() { return 0.5f; }
    static float B() { return -2.25f; }
    static constexpr PrefKind STORED = PrefKind::Float;
    static void Store(const std::string& k, float v) { Prefs::SetFloat(k, v); }
    static float Stored(const std::string& k) { return Prefs::GetFloat(k, -99.0f); }
};
template <>
struct Kind<std::string> {
    static std::string A() { return "first"; }
    static std::string B() { return ""; }
    static constexpr PrefKind STORED = PrefKind::String;
    static void Store(const std::string& k, const std::string& v) { Prefs::SetString(k, v); }
    static std::string Stored(const std::string& k) { return Prefs::GetString(k, "<none>"); }
};
template <>
struct Kind<DateTime> {
    static DateTime A() { return DateTime(637'500'000'000'000'000); }
    static DateTime B() { return DateTime(1); }
    static constexpr PrefKind STORED = PrefKind::String;
    static void Store(const std::string& k, DateTime v) { Prefs::SetString(k, v.ToTickText()); }
    // Needs a valid tick text under the key, since the optional is dereferenced without a test.
    static DateTime Stored(const std::string& k) { return *DateTime::FromTickText(Prefs::GetString(k)); }
};

template <class T>
class SettingKindTest : public SettingTest {};

using StoredKinds = ::testing::Types<bool, int, float, std::string, DateTime>;
// Each TYPED_TEST of this suite runs once per listed type. Fixture members need this-> there,
// because the base class depends on the type parameter.
TYPED_TEST_SUITE(SettingKindTest, StoredKinds);

TYPED_TEST(SettingKindTest, FirstRunKeepsTheInitialValueAndStoresIt) {
    using K = Kind<TypeParam>;
    const Setting<TypeParam> s("KEY", K::A());
    EXPECT_EQ(s.value(), K::A());
    EXPECT_EQ(Prefs::KindOf("KEY"), K::STORED);
    EXPECT_EQ(K::Stored("KEY"), K::A());
    EXPECT_EQ(this->log.lines().size(), 0u);
}

TYPED_TEST(SettingKindTest, ALaterRunLoadsTheStoredValueAndIgnoresTheInitialValue) {
    using K = Kind<TypeParam>;
    // Writing past the setting imitates an entry left by an earlier run. A and B differ, so the
    // value read shows which source won.
    K::Store("KEY", K::B());
    const Setting<TypeParam> s("KEY", K::A());
    EXPECT_EQ(s.value(), K::B());
    EXPECT_EQ(K::Stored("KEY"), K::B());
}

TYPED_TEST(SettingKindTest, WritesGoThroughAtOnceAndReadsNeverTouchTheStore) {
    using K = Kind<TypeParam>;
    Setting<TypeParam> s("KEY", K::A());
    s.SetValue(K::B());
    EXPECT_EQ(K::Stored("KEY"), K::B());

    // Removing the entry behind the setting's back exposes a read that goes to the store: it would
    // lose B, or create the entry again.
    Prefs::DeleteKey("KEY");
    const TypeParam read = s; // the implicit conversion reads like value()
    EXPECT_EQ(read, K::B());
    EXPECT_EQ(s.value(), K::B());
    EXPECT_FALSE(Prefs::HasKey("KEY")) << "a read wrote to the store";

    s.SetValue(K::B()); // unchanged, and still written
    // The entry was gone, so a shortcut that skips writing an equal value would leave nothing
    // here.
    EXPECT_EQ(Prefs::KindOf("KEY"), K::STORED);
    EXPECT_EQ(K::Stored("KEY"), K::B());
}

TYPED_TEST(SettingKindTest, ResetAllHardDataDeletesTheEntriesButNotTheValuesOrTheRegistry) {
    using K = Kind<TypeParam>;
    Setting<TypeParam> a("A", K::A());
    const Setting<TypeParam> b("B", K::B());
    // A static call that works from the key list of this value type; it has no access to a and b,
    // so their in-memory values stay.
    Setting<TypeParam>::ResetAllHardData();
    EXPECT_FALSE(Prefs::HasKey("A"));
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_EQ(a.value(), K::A());
    // The keys stay listed in order of construction, so entries written again later are still
    // covered by another reset.
    EXPECT_THAT(Setting<TypeParam>::GetKeyList(), ::testing::ElementsAre("A", "B"));

    a.SetValue(K::A()); // a later write creates the entry again
    EXPECT_EQ(K::Stored("A"), K::A());
}

// -- Booleans and mixed kinds -----------------------------------------------------------------

TEST_F(SettingTest, AnyNonZeroStoredIntegerReadsAsTrueAndIsWrittenBackAsOne) {
    Prefs::SetInt("HAPTIC_ACTIVE", 7);
    // Loading turns 7 into true, and the write at the end of construction then replaces 7 with 1.
    const Setting<bool> haptic("HAPTIC_ACTIVE", false);
    EXPECT_TRUE(haptic.value());
    EXPECT_EQ(Prefs::GetInt("HAPTIC_ACTIVE"), 1);
}

TEST_F(SettingTest, AnEntryOfAnotherKindReadsAsTheStoresDefault) {
    // The same key used by two types is not detected; the store answers for the wrong kind.
    Prefs::SetFloat("SPEED_LEVEL", 3.5f);
    // An entry exists, so the initial 2 is not used. Asking for an int where a float is stored
    // gives 0, and writing that back replaces 3.5 and its kind.
    const Setting<int> speed("SPEED_LEVEL", 2);
    EXPECT_EQ(speed.value(), 0);
    EXPECT_EQ(Prefs::KindOf("SPEED_LEVEL"), PrefKind::Int) << "the last write decides the kind";
    EXPECT_EQ(log.lines().size(), 0u);
}

// -- Registries -------------------------------------------------------------------------------

TEST_F(SettingTest, ADuplicateKeyIsWarnedAboutOnceAndBothSettingsShareTheEntry) {
    Setting<int> first("BALANCE_0_0", 10);
    Setting<int> second("BALANCE_0_0", 20);
    EXPECT_EQ(log.Count(LogType::Warning, "Duplicate keys: BALANCE_0_0!"), 1);
    EXPECT_EQ(second.value(), 10) << "the second loads what the first wrote";
    // The list does not drop duplicates: the second construction warns and still adds its key.
    EXPECT_THAT(Setting<int>::GetKeyList(), ::testing::ElementsAre("BALANCE_0_0", "BALANCE_0_0"));

    first.SetValue(30);
    EXPECT_EQ(second.value(), 10) << "each keeps its own in-memory copy";
    second.SetValue(40);
    EXPECT_EQ(Prefs::GetInt("BALANCE_0_0"), 40) << "the later write wins";

    Setting<int>::ResetAllHardData(); // deletes the key twice, harmlessly
    EXPECT_FALSE(Prefs::HasKey("BALANCE_0_0"));
}

TEST_F(SettingTest, RegistriesAreSeparatePerTypeAndPerLibrary) {
    const Setting<int> asInt("SHARED", 1);
    const Setting<float> asFloat("SHARED", 2.0f);
    const PersistedSetting<OtherRegistry, int> otherLibrary("SHARED", 3);
    // One key stands in three lists here, and a duplicate is looked for only within the list of
    // the same registry and value type. The store itself has no such separation.
    EXPECT_EQ(log.Count(LogType::Warning, "Duplicate keys"), 0);
    EXPECT_THAT(Setting<int>::GetKeyList(), ::testing::ElementsAre("SHARED"));
    EXPECT_THAT(Setting<float>::GetKeyList(), ::testing::ElementsAre("SHARED"));
    EXPECT_THAT((PersistedSetting<OtherRegistry, int>::GetKeyList()), ::testing::ElementsAre("SHARED"));
}

TEST_F(SettingTest, ResetAllHardDataOfOneTypeLeavesTheOthersKeys) {
    const Setting<int> level("CURRENT_LEVEL_INDEX", 0);
    const Setting<std::string> ab("AB_KEY_color", "");
    // Only the int list is used, so the string entry must survive.
    Setting<int>::ResetAllHardData();
    EXPECT_FALSE(Prefs::HasKey("CURRENT_LEVEL_INDEX"));
    EXPECT_TRUE(Prefs::HasKey("AB_KEY_color"));
}

TEST_F(SettingTest, SettingsMoveIntoContainersWithoutTouchingTheRegistry) {
    std::optional<Setting<int>> lazy;
    // An empty optional constructs no setting, so nothing is registered or stored before emplace.
    EXPECT_FALSE(Prefs::HasKey("LAZY"));
    lazy.emplace("LAZY", 4);
    std::vector<Setting<int>> settings;
    // Moving must not register the key again, or the list checked below would hold LAZY twice.
    settings.push_back(std::move(*lazy));
    EXPECT_EQ(settings[0].GetKey(), "LAZY");
    EXPECT_EQ(settings[0].value(), 4);
    EXPECT_THAT(Setting<int>::GetKeyList(), ::testing::ElementsAre("LAZY"));
}

// -- Types without a stored form --------------------------------------------------------------

TEST_F(SettingTest, AnUnsupportedTypeLivesInMemoryOnlyAndSaysSoOnEveryStoreAccess) {
    struct Case {
        const char* name;
        bool entryPresent;
        int loadErrors;
    };
    // Loading is tried only when an entry exists, so the first case logs no load error. Saving is
    // tried in both, as construction ends with a write.
    const Case cases[] = {{"NoEntry", false, 0}, {"EntryPresent", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Reset();
        // The second case constructs RATIO again within the same test, so the list of this type is
        // emptied by hand.
        PersistedSetting<TestRegistry, double>::ClearKeyListForTests();
        log.Clear();
        if (c.entryPresent) Prefs::SetFloat("RATIO", 9.0f);

        PersistedSetting<TestRegistry, double> ratio("RATIO", 1.5);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((PersistedSetting<TestRegistry, double>::type), SettingTypes::_UNDEFINEDTYPE);
        EXPECT_EQ(log.Count(LogType::Error, "Undefined setting type!!!"), 1);
        EXPECT_EQ(log.Count(LogType::Error, "Pref loading not defined for this type"), c.loadErrors);
        EXPECT_EQ(log.Count(LogType::Error, "Pref saving not defined for this type"), 1);
        // The initial value stays even when the store holds 9.0, since this type cannot be loaded.
        EXPECT_EQ(ratio.value(), 1.5);
        EXPECT_EQ(Prefs::HasKey("RATIO"), c.entryPresent) << "nothing is written";

        ratio.SetValue(2.5);
        EXPECT_EQ(ratio.value(), 2.5);
        // One failed save from construction plus one from SetValue makes 2; the value in memory
        // changed all the same.
        EXPECT_EQ(log.Count(LogType::Error, "Pref saving not defined for this type"), 2);
    }
}

TEST_F(SettingTest, StorageKindsFollowTheValueType) {
    EXPECT_EQ(Setting<bool>::type, SettingTypes::_bool);
    EXPECT_EQ(Setting<int>::type, SettingTypes::_int);
    EXPECT_EQ(Setting<float>::type, SettingTypes::_float);
    EXPECT_EQ(Setting<std::string>::type, SettingTypes::_string);
    EXPECT_EQ(Setting<DateTime>::type, SettingTypes::_dateTime);
    // Pins the number itself, so a new enumerator that shifts it is noticed.
    EXPECT_EQ(static_cast<int>(SettingTypes::_UNDEFINEDTYPE), 5);
}

// -- Date-times -------------------------------------------------------------------------------

TEST_F(SettingTest, ADateTimeComesBackWithItsTicksAndAnUnspecifiedKind) {
    Setting<DateTime> saved("LAST_SEEN", DateTime(0));
    saved.SetValue(DateTime(637'800'000'000'000'042, DateTimeKind::Utc));
    EXPECT_EQ(Prefs::GetString("LAST_SEEN"), "637800000000000042");

    // Stands for the next run. Its initial value is 0 ticks, so the expected ticks can only come
    // from the store. The repeated key also logs a warning, which this test does not look at.
    const Setting<DateTime> loaded("LAST_SEEN", DateTime(0));
    EXPECT_EQ(loaded.value().ticks(), 637'800'000'000'000'042);
    EXPECT_EQ(loaded.value().kind(), DateTimeKind::Unspecified);
}

TEST_F(SettingTest, AnInvalidStoredDateTimeWarnsNamingTheKeyAndKeepsTheInitialValue) {
    const auto storeText = [] { Prefs::SetString("LAST_SEEN", "yesterday"); };
    const auto storeInt = [] { Prefs::SetInt("LAST_SEEN", 12); }; // another kind reads as ""
    // The two lambdas have different types, so both are wrapped in std::function to share one
    // list.
    for (const auto& store : {std::function<void()>(storeText), std::function<void()>(storeInt)}) {
        Prefs::Reset();
        // Without this the second round would add a duplicate warning, and the check for exactly
        // one log line would fail.
        Setting<DateTime>::ClearKeyListForTests();
        log.Clear();
        store();
        const Setting<DateTime> seen("LAST_SEEN", DateTime(99));
        EXPECT_EQ(seen.value().ticks(), 99);
        // An ASSERT, because the following lines index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Warning);
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("LAST_SEEN"));
        EXPECT_EQ(Prefs::GetString("LAST_SEEN"), "99") << "the initial value is written back";
    }
}

// -- Cleaning ---------------------------------------------------------------------------------

TEST_F(SettingTest, CleanDeletesIntFloatStringAndBoolEntriesOfItsOwnLibraryOnly) {
    const Setting<int> i("I", 1);
    const Setting<float> f("F", 1.0f);
    const Setting<std::string> s("S", "s");
    const Setting<bool> b("B", true);
    const Setting<DateTime> d("D", DateTime(5));
    const PersistedSetting<OtherRegistry, int> other("O", 1);

    // The settings stay alive during the clean, so the later value checks show that only store
    // entries go and the in-memory copies stay.
    CleanSettings<TestRegistry>();
    for (const char* key : {"I", "F", "S", "B"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_TRUE(Prefs::HasKey("D")) << "date-time settings are not cleaned";
    EXPECT_TRUE(Prefs::HasKey("O")) << "another library's settings are not cleaned";
    EXPECT_EQ(i.value(), 1);
    EXPECT_EQ(s.value(), "s");
    EXPECT_TRUE(b.value());
}

} // namespace
} // namespace engine::test
