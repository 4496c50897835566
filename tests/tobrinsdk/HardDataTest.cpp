// The SDK layer's settings as its modules use them: cached A/B texts and consent switches.
#include "tobrinsdk/HardData.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Prefs;

// Both tests write to stores that belong to the whole process: the preferences and the setting
// registry. SetUp clears both, so neither test can find a key left behind by the other.
class TobrinHardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Prefs::Reset();
        engine::ClearSettingRegistriesForTests<TobrinSDK::HardDataRegistry>();
    }
    void TearDown() override {
        Prefs::Reset();
        engine::Log::SetConsoleEnabled(true);
    }
};

TEST_F(TobrinHardDataTest, AnABValueStartsEmptyAndKeepsWhatWasCached) {
    {
        TobrinSDK::HardData<std::string> data("AB_KEY_color", "");
        EXPECT_EQ(data.value(), "");
        EXPECT_EQ(Prefs::KindOf("AB_KEY_color"), engine::PrefKind::String);
        data.SetValue("blue");
    }
    // The first object has left its scope, and this one has the same key and an empty default.
    // Reading "blue" shows that the value outlives the object that set it.
    const TobrinSDK::HardData<std::string> data("AB_KEY_color", "");
    const std::string& cached = data;
    EXPECT_EQ(cached, "blue");
}

TEST_F(TobrinHardDataTest, AConsentSwitchIsStoredAsOneOrZero) {
    TobrinSDK::HardData<bool> analytics("ANALYTICS_STATE", false);
    // The fallback -1 is neither 0 nor 1, so reading 0 proves that constructing the switch already
    // stored its default.
    EXPECT_EQ(Prefs::GetInt("ANALYTICS_STATE", -1), 0);
    analytics.SetValue(true);
    EXPECT_EQ(Prefs::GetInt("ANALYTICS_STATE"), 1);
    EXPECT_EQ(TobrinSDK::HardData<bool>::type, TobrinSDK::SettingTypes::_bool);
}

} // namespace
