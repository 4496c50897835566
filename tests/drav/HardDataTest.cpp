// The game's settings as owners use them, and the separation of the game's and the SDK
// layer's settings under their cleaners.
#include "drav/HardData.h"
#include "drav/HardDataCleaner.h"
#include "tobrinsdk/HardData.h"
#include "tobrinsdk/HardDataCleaner.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::Prefs;

// Checks typed settings that read and write through the one Prefs store, in two parallel
// namespaces that each keep their own registry of keys. The fixture empties the store and both
// registries first, so a key declared in one test is neither found stored nor counted as a
// duplicate in the next. The parameterised part declares five kinds of setting per namespace, runs
// one namespace's cleaner and looks at which keys are left in the store. It then reads the live
// objects, whose values must not depend on the deleted entries.
class HardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        engine::ClearSettingRegistriesForTests<TobrinSDK::HardDataRegistry>();
    }
    void TearDown() override {
        Prefs::Reset();
        engine::Log::SetConsoleEnabled(true);
    }

    // A member, so it is constructed before SetUp runs and records for the whole test.
    LogCapture log;
};

TEST_F(HardDataTest, TheSpeedLevelStartsAtTwoAndLaterRunsKeepWhatWasStored) {
    {
        const DRAV::HardData<int> speed("SPEED_LEVEL", 2);
        const int level = speed;
        EXPECT_EQ(level, 2);
        // The fallback -1 would come back if the default had not been written to the store.
        EXPECT_EQ(Prefs::GetInt("SPEED_LEVEL", -1), 2);
    }
    Prefs::SetInt("SPEED_LEVEL", 5);
    // The stored 5 wins over the default 2, and adding one then has to store 6.
    DRAV::HardData<int> speed("SPEED_LEVEL", 2);
    EXPECT_EQ(speed.value(), 5);
    speed.SetValue(speed + 1);
    EXPECT_EQ(Prefs::GetInt("SPEED_LEVEL"), 6);
    EXPECT_EQ(speed.GetKey(), "SPEED_LEVEL");
}

TEST_F(HardDataTest, TheTwoLibrariesMayUseTheSameKeyWithoutADuplicateWarning) {
    const DRAV::HardData<bool> game("CONSENT", true);
    // Declared second on purpose: the game's setting has already stored true, so this default of
    // false is ignored.
    const TobrinSDK::HardData<bool> sdk("CONSENT", false);
    EXPECT_EQ(log.Count(LogType::Warning, "Duplicate keys"), 0);
    EXPECT_TRUE(sdk.value()) << "the store itself is shared";
}

// One run of the cleaner test. The prefixes are joined with a kind, as in "game." + "int", so they
// must match the keys declared there.
struct CleanCase {
    const char* name;
    std::function<void()> clean;
    const char* cleanedPrefix;
    const char* keptPrefix;
};

class HardDataCleanerTest : public HardDataTest, public ::testing::WithParamInterface<CleanCase> {};

TEST_P(HardDataCleanerTest, EachCleanerDeletesItsOwnSettingsOfFourKindsOnly) {
    const DRAV::HardData<int> gi("game.int", 1);
    const DRAV::HardData<float> gf("game.float", 1.0f);
    const DRAV::HardData<std::string> gs("game.string", "a");
    const DRAV::HardData<bool> gb("game.bool", true);
    const DRAV::HardData<engine::DateTime> gd("game.date", engine::DateTime(7));
    const TobrinSDK::HardData<int> si("sdk.int", 2);
    const TobrinSDK::HardData<float> sf("sdk.float", 2.0f);
    const TobrinSDK::HardData<std::string> ss("sdk.string", "b");
    const TobrinSDK::HardData<bool> sb("sdk.bool", true);
    const TobrinSDK::HardData<engine::DateTime> sd("sdk.date", engine::DateTime(8));

    GetParam().clean();
    for (const char* kind : {"int", "float", "string", "bool"}) {
        EXPECT_FALSE(Prefs::HasKey(std::string(GetParam().cleanedPrefix) + kind)) << kind;
        EXPECT_TRUE(Prefs::HasKey(std::string(GetParam().keptPrefix) + kind)) << kind;
    }
    // Dates stay out of the loop because a date's key survives even its own namespace's cleaner.
    EXPECT_TRUE(Prefs::HasKey(std::string(GetParam().cleanedPrefix) + "date"));
    EXPECT_EQ(gi.value(), 1);
    EXPECT_EQ(si.value(), 2);
    EXPECT_EQ(gs.value(), "a") << "live settings keep their values";
}

// The two cases mirror each other, so each namespace is cleaned once and kept once. The names
// become part of the test names and must stay unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Namespaces, HardDataCleanerTest,
                         ::testing::Values(CleanCase{"DRAV", DRAV::HardDataCleaner::Clean, "game.", "sdk."},
                                           CleanCase{"TobrinSDK", TobrinSDK::HardDataCleaner::Clean, "sdk.", "game."}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
