// The outbox-backed ports: every call arrives in the outbox with its arguments while the
// stored permission allows it (the forget-device request always does), the permission is read
// at every call, and the social SDK initialises at once.
#include "engine/services/OutboxServices.h"

#include "tests/services/ServicesTestSupport.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using nlohmann::json;

// One call on a port, paired with the event it should leave in the outbox. `invoke` looks the port
// up through Services only when it runs, so it reaches the services the test has just installed,
// although the table is built once and shared.
struct PortCall {
    const char* name;
    std::function<void()> invoke;
    const char* service;
    const char* call;
    // Compared as a JSON value, not as text, so the order of the keys does not matter here.
    json args;
    // True for a call that is recorded even while the permission is off. In the table only
    // GdprForgetMe sets it.
    bool alwaysDelivered = false;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const PortCall& c, std::ostream* os) {
    *os << c.name;
}

// The values differ in type and the flags are not all alike, so a field dropped or written under
// another key shows up against the AttributionStart entry, which repeats them by hand.
AttributionConfig FullConfig() {
    AttributionConfig config;
    config.appToken = "tok123";
    config.environment = "sandbox";
    config.allowSuppressLogLevel = true;
    config.logLevel = "verbose";
    config.sendInBackground = true;
    config.eventBufferingEnabled = true;
    config.launchDeferredDeeplink = false;
    config.delayStart = 1.5;
    return config;
}

const std::vector<PortCall>& PortCalls() {
    // An empty object, not a default json, which would be null: a call without arguments is
    // expected to be stored with {}.
    const json none = json::object();
    static const std::vector<PortCall> calls = {
        {"AttributionStart",
         [] { Services::attribution().Start(FullConfig()); },
         "attribution",
         "Start",
         {{"appToken", "tok123"},
          {"environment", "sandbox"},
          {"allowSuppressLogLevel", true},
          {"logLevel", "verbose"},
          {"sendInBackground", true},
          {"eventBufferingEnabled", true},
          {"launchDeferredDeeplink", false},
          {"delayStart", 1.5}}},
        {"AttributionTrackEvent",
         [] { Services::attribution().TrackEvent("ev42"); },
         "attribution",
         "TrackEvent",
         {{"eventToken", "ev42"}}},
        {"AttributionOnPause", [] { Services::attribution().OnPause(); }, "attribution", "OnPause",
         none},
        {"AttributionOnResume", [] { Services::attribution().OnResume(); }, "attribution",
         "OnResume", none},
        {"AttributionGdprForgetMe", [] { Services::attribution().GdprForgetMe(); }, "attribution",
         "GdprForgetMe", none, true},
        {"SocialInit", [] { Services::social().Init(nullptr); }, "social", "Init", none},
        {"SocialActivateApp", [] { Services::social().ActivateApp(); }, "social", "ActivateApp",
         none},
        {"SocialLogAppEvent",
         [] {
             // Passed as stars then level but expected as level then stars; both are equal as JSON
             // objects.
             Services::social().LogAppEvent("level_complete", {{"stars", 2}, {"level", 3}});
         },
         "social",
         "LogAppEvent",
         {{"name", "level_complete"}, {"parameters", {{"level", 3}, {"stars", 2}}}}},
        {"AnalyticsInitialize", [] { Services::analytics().Initialize(); }, "analytics",
         "Initialize", none},
        {"AnalyticsNewDesignEvent",
         [] { Services::analytics().NewDesignEvent("Level:Start:01"); },
         "analytics",
         "NewDesignEvent",
         {{"eventId", "Level:Start:01"}}},
        {"PublisherGameStarted", [] { Services::publisherAnalytics().GameStarted(); },
         "publisherAnalytics", "GameStarted", none},
        {"PublisherLevelStarted",
         [] {
             // The empty third value is a missing score and must arrive as null, with the key
             // still present.
             Services::publisherAnalytics().LevelStarted({4, 2, {}});
         },
         "publisherAnalytics",
         "LevelStarted",
         {{"level", 4}, {"attempt", 2}, {"score", nullptr}}},
        {"PublisherLevelCompleted",
         [] {
             Services::publisherAnalytics().LevelCompleted({5, 1, 1200});
         },
         "publisherAnalytics",
         "LevelCompleted",
         {{"level", 5}, {"attempt", 1}, {"score", 1200}}},
        {"PublisherLevelFailed",
         [] {
             // A score of 0 is a real score and must stay 0, unlike the missing one of the started
             // and restarted levels, which becomes null.
             Services::publisherAnalytics().LevelFailed({2, 3, 0});
         },
         "publisherAnalytics",
         "LevelFailed",
         {{"level", 2}, {"attempt", 3}, {"score", 0}}},
        {"PublisherLevelRestarted",
         [] {
             Services::publisherAnalytics().LevelRestarted({2, 4, {}});
         },
         "publisherAnalytics",
         "LevelRestarted",
         {{"level", 2}, {"attempt", 4}, {"score", nullptr}}},
        {"PublisherHideDebugOverlay", [] { Services::publisherAnalytics().HideDebugOverlay(); },
         "publisherAnalytics", "HideDebugOverlay", none},
    };
    return calls;
}

class OutboxPortTest : public OutboxFolderTest,
                       public ::testing::WithParamInterface<std::tuple<PortCall, PermissionCase>> {
};

TEST_P(OutboxPortTest, RecordsTheCallWithItsArgumentsWhileThePermissionAllows) {
    const auto& [port, permission] = GetParam();
    // The permission is stored before the port is called, as each call goes by the value stored at
    // that moment.
    permission.store();
    InstallOutboxServices(file);
    port.invoke();

    const std::vector<json> events = PrintedEvents();
    // A call that is held back must leave no event at all. Returning here also keeps the checks
    // below from indexing an empty list.
    if (!permission.allowed && !port.alwaysDelivered) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["service"], port.service);
    EXPECT_EQ(events[0]["call"], port.call);
    EXPECT_EQ(events[0]["args"], port.args);
}

INSTANTIATE_TEST_SUITE_P(Calls, OutboxPortTest,
                         ::testing::Combine(::testing::ValuesIn(PortCalls()),
                                            ::testing::ValuesIn(PermissionCases())),
                         [](const auto& test) {
                             // Joins the two names with an underscore. GoogleTest needs each
                             // combination to have a unique name of letters, digits and
                             // underscores.
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::get<1>(test.param).name;
                         });

TEST_F(OutboxFolderTest, ThePermissionIsReadAtEveryCall) {
    // Installed once for the whole test, so the changes of the permission below must take effect
    // without installing again.
    InstallOutboxServices(file);
    Services::analytics().NewDesignEvent("before");
    Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, 0);
    Services::analytics().NewDesignEvent("while off");
    Services::attribution().GdprForgetMe();
    Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, 1);
    Services::analytics().NewDesignEvent("after");

    std::vector<std::string> seen;
    // GdprForgetMe has no eventId, so value() supplies an empty string and its entry ends in a
    // space: "GdprForgetMe ".
    for (const json& e : PrintedEvents())
        seen.push_back(e["call"].get<std::string>() + " " + e["args"].value("eventId", ""));
    EXPECT_THAT(seen, ::testing::ElementsAre("NewDesignEvent before", "GdprForgetMe ",
                                             "NewDesignEvent after"));
}

TEST_F(OutboxFolderTest, SocialInitialisesAtOnceWhateverThePermission) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "permission on" : "permission off");
        // Drops the social service of the previous round, so that the second round also starts
        // from one that is not initialised. The file stays, and collects the events of both
        // rounds.
        Services::Reset();
        Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, allowed ? 1 : 0);
        InstallOutboxServices(file);
        SocialService& social = Services::social();
        EXPECT_FALSE(social.IsInitialized());

        int completions = 0;
        bool initializedInCallback = false;
        // The callback refers to local variables. The count is checked right after Init returns,
        // so a callback that came later would fail the test.
        social.Init([&] {
            ++completions;
            // Read inside the callback, because the service must already count as initialised when
            // it reports completion.
            initializedInCallback = social.IsInitialized();
        });
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(initializedInCallback);
        EXPECT_TRUE(social.IsInitialized());
    }
    // Only the call made while the permission was on is in the file.
    const std::vector<json> events = PrintedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["call"], "Init");
}

} // namespace
} // namespace engine::test
