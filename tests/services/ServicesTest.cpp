// The registry of ports (what is installed receives the calls; Reset and a null service bring
// back the discarding defaults) and the stored analytics permission.
#include "tests/services/ServicesTestSupport.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::StrictMock;

// Runs calls through the static accessors of Services and checks which object answers them, then
// checks what ServiceGate makes of a permission stored in Prefs. The gmock classes stand in for
// the services, and CallEveryPort sends one call through each accessor. Installed services and
// preferences are shared by the whole process, so each fixture resets its own kind before and
// after a test. A port test installs mocks, sets its expectations and only then calls; the
// permission test stores one state per parameter and compares the gate's answer.
class MockAttribution : public AttributionService {
public:
    MOCK_METHOD(void, Start, (const AttributionConfig&), (override));
    MOCK_METHOD(void, TrackEvent, (const std::string&), (override));
    MOCK_METHOD(void, OnPause, (), (override));
    MOCK_METHOD(void, OnResume, (), (override));
    MOCK_METHOD(void, GdprForgetMe, (), (override));
};

class MockSocial : public SocialService {
public:
    MOCK_METHOD(bool, IsInitialized, (), (const, override));
    MOCK_METHOD(void, Init, (std::function<void()>), (override));
    MOCK_METHOD(void, ActivateApp, (), (override));
    // The map type needs its own parentheses, because the comma between its template arguments
    // would otherwise split the macro's parameter list.
    MOCK_METHOD(void, LogAppEvent, (const std::string&, (const std::map<std::string, int>&)),
                (override));
};

class MockAnalytics : public AnalyticsService {
public:
    MOCK_METHOD(void, Initialize, (), (override));
    MOCK_METHOD(void, NewDesignEvent, (const std::string&), (override));
};

class MockPublisherAnalytics : public PublisherAnalyticsService {
public:
    MOCK_METHOD(void, GameStarted, (), (override));
    MOCK_METHOD(void, LevelStarted, (const LevelEvent&), (override));
    MOCK_METHOD(void, LevelCompleted, (const LevelEvent&), (override));
    MOCK_METHOD(void, LevelFailed, (const LevelEvent&), (override));
    MOCK_METHOD(void, LevelRestarted, (const LevelEvent&), (override));
    MOCK_METHOD(void, HideDebugOverlay, (), (override));
};

// The expectations in the first test match these argument strings literally, so change both
// together.
void CallEveryPort() {
    Services::attribution().TrackEvent("ev");
    Services::social().ActivateApp();
    Services::analytics().NewDesignEvent("design");
    Services::publisherAnalytics().GameStarted();
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

// Strict mocks: a call that reaches one after it was replaced fails the test.
TEST_F(ServicesTest, InstalledPortsReceiveTheCallsUntilReset) {
    // These local pointers keep the mocks alive past Reset, so a late call would reach a live
    // strict mock and fail the test.
    const auto attribution = std::make_shared<StrictMock<MockAttribution>>();
    const auto social = std::make_shared<StrictMock<MockSocial>>();
    const auto analytics = std::make_shared<StrictMock<MockAnalytics>>();
    const auto publisher = std::make_shared<StrictMock<MockPublisherAnalytics>>();
    Services::SetAttribution(attribution);
    Services::SetSocial(social);
    Services::SetAnalytics(analytics);
    Services::SetPublisherAnalytics(publisher);
    // Without Times, each expectation means exactly one call, so a repeat of the same call after
    // Reset would fail too.
    EXPECT_CALL(*attribution, TrackEvent("ev"));
    EXPECT_CALL(*social, ActivateApp());
    EXPECT_CALL(*analytics, NewDesignEvent("design"));
    EXPECT_CALL(*publisher, GameStarted());
    CallEveryPort();

    Services::Reset();
    CallEveryPort();
}

// No expectation is set, so a call that still reached the strict mock would fail here.
TEST_F(ServicesTest, SettingNoServicePutsTheDefaultBack) {
    const auto analytics = std::make_shared<StrictMock<MockAnalytics>>();
    Services::SetAnalytics(analytics);
    Services::SetAnalytics(nullptr);
    Services::analytics().NewDesignEvent("design");
    EXPECT_NE(&Services::analytics(), analytics.get());
}

// Nothing that waits for the social SDK may hang before the program installs its ports.
TEST_F(ServicesTest, TheDefaultSocialPortInitialisesAtOnce) {
    EXPECT_FALSE(Services::social().IsInitialized());
    int completions = 0;
    // The count is checked right after Init returns, which proves that the callback ran inside the
    // call, and once.
    Services::social().Init([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Services::social().IsInitialized());
}

class ServiceGateTest : public ::testing::TestWithParam<PermissionCase> {
protected:
    void SetUp() override { Prefs::Reset(); }
    void TearDown() override { Prefs::Reset(); }
};

TEST_P(ServiceGateTest, FollowsTheStoredPermission) {
    // SetUp has emptied Prefs, so the case that stores nothing really tests a missing key.
    GetParam().store();
    EXPECT_EQ(ServiceGate::AnalyticsAllowed(), GetParam().allowed);
}

// The case name becomes the end of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Permissions, ServiceGateTest, ::testing::ValuesIn(PermissionCases()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace engine::test
