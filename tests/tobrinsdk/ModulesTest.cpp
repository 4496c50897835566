// The attribution, social, analytics, Firebase and ad mediation modules: what each asks of
// its outside service and when it reports ready; the attribution test build; pauses; the
// periodic test events; the analytics SDK's one-time initialisation.
#include "SdkTestKit.h"
#include "tobrinsdk/FaceBookMan.h"
#include "tobrinsdk/FireBaseMan.h"
#include "tobrinsdk/GameAnalyticsMan.h"
#include "tobrinsdk/MAXMan.h"

#include <gtest/gtest.h>

namespace sdktest {
namespace {

using TobrinSDK::AdjustMan;
using TobrinSDK::AppConfig;
using TobrinSDK::FaceBookMan;
using TobrinSDK::GACore;
using TobrinSDK::GameAnalyticsMan;
using TobrinSDK::IDKeeper;
using TobrinSDK::ITobrinInitiatable;

// Adds to the SDK fixture an installed configuration and a count of ready reports. Each identifier
// pair holds two different texts, so the journal shows which one a module used; the tests here
// expect the first, such as "configapp001". A typical test makes a module, calls Start, lets game
// time pass if the module needs it, and compares the journal.
class ModuleTest : public SdkTest {
protected:
    void SetUp() override {
        // The base must run first: it resets the application configuration, which would wipe out
        // one installed earlier.
        SdkTest::SetUp();
        AppConfig config;
        config.appToken = IDKeeper("configapp001", "configapp002");
        config.testAppToken = IDKeeper("testtoken001", "testtoken002");
        config.startEventToken = IDKeeper("start1", "start2");
        AppConfig::Install(config);
    }

    // Each call creates a new game object, so modules made in the same test never share one.
    template <class M> M* Make() { return engine::GameObject::Create("Module")->AddComponent<M>(); }
    // Starts `module` as the bootstrap would; counts its ready reports in `reports`.
    void Start(ITobrinInitiatable& module) {
        // The callback captures the fixture and may run frames later, as it does for analytics.
        // Reports from several modules add up in the one counter.
        module.InitializeSuperEarly(true, [this](ITobrinInitiatable&) { ++reports; });
    }

    int reports = 0;
};

// -- Attribution ---------------------------------------------------------------------------

struct AttributionCase {
    const char* name;
    const char* identifier;
    // Left empty, the token of the installed configuration is expected instead.
    IDKeeper authored;
    // The whole journal after Start, in order, so an extra call fails the case as well as a
    // missing one.
    Journal calls;
};

class AdjustManModeTest : public ModuleTest,
                          public ::testing::WithParamInterface<AttributionCase> {};

TEST_P(AdjustManModeTest, StartsWithTheTokenInForceAndTracksTheStartEventOnlyInTheTestBuild) {
    const AttributionCase& c = GetParam();
    // Installs the current configuration again with another identifier, which keeps the tokens set
    // up by the fixture.
    AppConfig::Install(AppConfig::Current(), c.identifier);
    engine::GameObject* go = engine::GameObject::Create("Adjust");
    go->SetActive(false); // authored before it wakes, as content is
    auto* adjust = go->AddComponent<AdjustMan>();
    adjust->appToken = c.authored;
    go->SetActive(true);
    // The test build is recognised by the whole identifier. The ANearMiss case only adds ".dev" to
    // it and must count as a release.
    EXPECT_EQ(AdjustMan::isTestMode(), std::string(c.identifier) == "com.vornhale.zestrel");
    Start(*adjust);
    EXPECT_EQ(journal, c.calls);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(adjust->IsReady());
    EXPECT_EQ(AdjustMan::Instance(), adjust);
}

// The cases fix the order of precedence. In the test build "testtoken001" wins even over an
// authored "authored0001"; in a release the authored token wins over "configapp001", which is used
// only when none was authored. Just the two test build cases expect the start event.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, AdjustManModeTest,
    ::testing::Values(
        AttributionCase{"TestBuild",
                        "com.vornhale.zestrel",
                        {},
                        {"attribution.Start testtoken001", "attribution.TrackEvent start1"}},
        AttributionCase{"TestBuildIgnoresTheAuthoredToken",
                        "com.vornhale.zestrel",
                        {"authored0001", "authored0002"},
                        {"attribution.Start testtoken001", "attribution.TrackEvent start1"}},
        AttributionCase{
            "Release", "com.vornhale.peelplate", {}, {"attribution.Start configapp001"}},
        AttributionCase{"ReleaseWithAnAuthoredToken",
                        "com.vornhale.peelplate",
                        {"authored0001", "authored0002"},
                        {"attribution.Start authored0001"}},
        AttributionCase{
            "ANearMiss", "com.vornhale.zestrel.dev", {}, {"attribution.Start configapp001"}}),
    [](const ::testing::TestParamInfo<AttributionCase>& tp) { return std::string(tp.param.name); });

TEST_F(ModuleTest, AttributionStartsWithTheProductionConfiguration) {
    Start(*Make<AdjustMan>());
    // Stops the test here if there was no start, since the next line would read past the end of an
    // empty list. The settings are read from the recorded configuration because the journal keeps
    // only its token.
    ASSERT_EQ(attribution->started.size(), 1u);
    const engine::AttributionConfig& c = attribution->started[0];
    EXPECT_EQ(c.environment, "production");
    EXPECT_FALSE(c.allowSuppressLogLevel);
    EXPECT_EQ(c.logLevel, "info");
    EXPECT_FALSE(c.sendInBackground);
    EXPECT_FALSE(c.eventBufferingEnabled);
    EXPECT_TRUE(c.launchDeferredDeeplink);
    EXPECT_EQ(c.delayStart, 0.0);
}

TEST_F(ModuleTest, PausesAreForwardedOnlyOnceTheAttributionModuleIsReady) {
    AdjustMan* adjust = Make<AdjustMan>();
    // Before Start the module is not ready, so both the pause and the resume must be dropped and
    // not kept for later.
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_TRUE(journal.empty());
    Start(*adjust);
    // Removes the entry made by the start, so that the comparison below sees only what the pause
    // and resume caused.
    journal.clear();
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_EQ(journal, (Journal{"attribution.OnPause", "attribution.OnResume"}));
}

// -- Social ----------------------------------------------------------------------------------

struct SocialCase {
    const char* name;
    bool initializedBefore;
    bool completesAtOnce;
    Journal callsAtStart;
};

class FaceBookManStartTest : public ModuleTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(FaceBookManStartTest, ActivatesTheAppAndReportsReadyOnceTheSdkIsInitialised) {
    const SocialCase& c = GetParam();
    social->initialized = c.initializedBefore;
    social->completeInitAtOnce = c.completesAtOnce;
    FaceBookMan* facebook = Make<FaceBookMan>();
    Start(*facebook);
    // For InitialisesLater this is "social.Init" alone: the app must not be activated while the
    // initialisation is still pending.
    EXPECT_EQ(journal, c.callsAtStart);
    EXPECT_EQ(facebook->IsReady(), c.completesAtOnce);
    EXPECT_EQ(reports, c.completesAtOnce ? 1 : 0);
    if (c.completesAtOnce) return;
    // Plays the late answer of the SDK. The module must then activate the app and report once,
    // with no frame stepped in between.
    social->CompleteInit();
    EXPECT_EQ(journal.back(), "social.ActivateApp");
    EXPECT_TRUE(facebook->IsReady());
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SdkStates, FaceBookManStartTest,
    ::testing::Values(SocialCase{"AlreadyInitialised", true, true, {"social.ActivateApp"}},
                      SocialCase{
                          "InitialisesAtOnce", false, true, {"social.Init", "social.ActivateApp"}},
                      SocialCase{"InitialisesLater", false, false, {"social.Init"}}),
    [](const ::testing::TestParamInfo<SocialCase>& tp) { return std::string(tp.param.name); });

// -- Analytics -------------------------------------------------------------------------------

TEST_F(ModuleTest, AnalyticsInitialisesATenthOfASecondLaterAndReportsReady) {
    GameAnalyticsMan* analyticsModule = Make<GameAnalyticsMan>();
    // Silenced before Start, so the switch is already off when the module hands it to the core.
    analyticsModule->ForceDisableLogs();
    Start(*analyticsModule);
    // One frame of 0.05 seconds, short of the tenth of a second, so nothing may have happened yet.
    Advance(0.05f);
    EXPECT_FALSE(analyticsModule->IsReady());
    EXPECT_TRUE(journal.empty());
    // Two more frames bring the time since Start to 0.15 seconds, past the delay.
    Advance(0.1f);
    EXPECT_TRUE(analyticsModule->IsReady());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(journal, (Journal{"analytics.Initialize"}));
    EXPECT_EQ(GACore::LogColorCode, "8CD14F");
    EXPECT_FALSE(GACore::enableModuleLogs); // the module's switch, copied
}

TEST_F(ModuleTest, TheAnalyticsSdkObjectIsMadeFromItsTemplateWhenOneIsSet) {
    const auto count = [this] {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of live objects with that name.
        for (const engine::GameObject* o : world.LiveObjects())
            n += o->name == "AnalyticsSdk";
        return n;
    };
    // This module has no template and must leave the count at zero. Both counts are taken without
    // stepping a frame, so they show the state straight after Start and not after the delayed
    // initialisation.
    Start(*Make<GameAnalyticsMan>());
    EXPECT_EQ(count(), 0);
    GameAnalyticsMan* withTemplate = Make<GameAnalyticsMan>();
    withTemplate->templateReference =
        world.CreateDormant("AnalyticsSdk", engine::World::ASSET_SCENE);
    Start(*withTemplate);
    EXPECT_EQ(count(), 1);
}

TEST_F(ModuleTest, ASecondCoreInitRunsItsCallbackAtOnceAndInitialisesTheSdkOnce) {
    int first = 0;
    int second = 0;
    GACore::Init([&] { ++first; });
    // An empty callback is allowed and must not be called. The count of one below also shows that
    // the first callback is not run again by a later Init.
    GACore::Init(nullptr);
    EXPECT_EQ(first, 1);
    GACore::Init([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    // Three calls to Init leave one entry, so the later ones must not reach the analytics service.
    EXPECT_EQ(journal, (Journal{"analytics.Initialize"}));
    // Stops the test before the next line would dereference a null instance.
    ASSERT_NE(GACore::Instance(), nullptr);
    EXPECT_TRUE(GACore::Instance()->initialized);
}

// -- Firebase and ad mediation ---------------------------------------------------------------

TEST_F(ModuleTest, FirebaseAndAdMediationReportReadyAtOnceWithoutAnSdkNorTheirOwnFlag) {
    std::vector<ITobrinInitiatable*> modules{Make<TobrinSDK::FireBaseMan>(),
                                             Make<TobrinSDK::MAXMan>()};
    for (ITobrinInitiatable* m : modules) {
        Start(*m);
        // The ready report and the module's own flag are separate here: the callback has run, yet
        // IsReady stays false. Code that waits for these modules has to go by the report.
        EXPECT_FALSE(m->IsReady()) << m->LogColorCode();
    }
    // One report from each of the two modules, added up in the shared counter.
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ModuleTest, SilencingSetsEachModulesOwnSwitch) {
    auto* adjust = Make<AdjustMan>();
    auto* facebook = Make<FaceBookMan>();
    auto* ga = Make<GameAnalyticsMan>();
    auto* firebase = Make<TobrinSDK::FireBaseMan>();
    auto* max = Make<TobrinSDK::MAXMan>();
    // The call goes through the common interface, while the results are read from the concrete
    // types, because the switch is not part of what the modules share.
    for (ITobrinInitiatable* m :
         std::vector<ITobrinInitiatable*>{adjust, facebook, ga, firebase, max})
        m->ForceDisableLogs();
    EXPECT_FALSE(adjust->enableModuleLogs);
    EXPECT_FALSE(facebook->enableModuleLogs);
    EXPECT_FALSE(ga->enableModuleLogs);
    EXPECT_FALSE(firebase->enableModuleLogs);
    // This module is silenced by a log level where the other four have a boolean switch.
    EXPECT_EQ(max->ActiveLogLevel, TobrinSDK::LogLevel::None);
}

TEST(LogLevelTest, AModuleWritesAMessageOnlyAtOrBelowItsLevelAndNoneWritesNothing) {
    using TobrinSDK::LogLevel;
    using TobrinSDK::WritesAt;
    // The first argument is the module's level and the second the message's. The limit is
    // inclusive, so Important writes Important, while Critical is narrower and leaves it out. None
    // is the exception: it equals itself and still writes nothing.
    EXPECT_TRUE(WritesAt(LogLevel::All, LogLevel::Critical));
    EXPECT_TRUE(WritesAt(LogLevel::Important, LogLevel::Important));
    EXPECT_FALSE(WritesAt(LogLevel::Critical, LogLevel::Important));
    EXPECT_FALSE(WritesAt(LogLevel::None, LogLevel::None));
}

// -- Test events -----------------------------------------------------------------------------

// The two periodic test senders, seen through the journal entries they make.
struct TestEventCase {
    const char* name;
    // A plain function pointer, so each case can build its own module type while the table keeps a
    // single element type.
    engine::Component* (*make)(); // a sender switched on and started
    // Its size is also the number of log lines expected, one for each event sent.
    Journal firstFiveSeconds;
    const char* logLine;
};

class TestEventsTest : public ModuleTest, public ::testing::WithParamInterface<TestEventCase> {
protected:
    // The entries other than the module's start.
    Journal Events() const {
        Journal out;
        // Keeps entries such as "social.LogAppEvent ..." and "analytics.NewDesignEvent ..." by the
        // word "Event", and drops "social.ActivateApp" and "analytics.Initialize". The match is
        // case-sensitive, so a new event call needs that word in its journal entry to be seen
        // here.
        for (const std::string& e : journal)
            if (e.find("Event") != std::string::npos) out.push_back(e);
        return out;
    }
};

// The switch is a template parameter because the case table needs functions without arguments. It
// is set before the module starts, so the sender sees it from its first step. No ready callback is
// passed, which the modules must accept.
template <class M, bool ON = true> engine::Component* MakeSender() {
    auto* m = engine::GameObject::Create("Sender")->AddComponent<M>();
    m->enableTestAnalytics = ON;
    m->InitializeSuperEarly(true, nullptr);
    return m;
}

TEST_P(TestEventsTest, SendEveryTwoSecondsWhileSwitchedOnAndStopAtTheNextStepWhenSwitchedOff) {
    const TestEventCase& c = GetParam();
    // Lets the social module start sending without waiting for an initialisation; the analytics
    // case is unaffected.
    social->initialized = true;
    engine::Component* sender = c.make();
    // Five seconds hold three sends, labelled 0, 2 and 4; the one labelled 6 would fall after the
    // end.
    Advance(5.0f);
    EXPECT_EQ(Events(), c.firstFiveSeconds);
    EXPECT_EQ(log.Count(engine::LogType::Info, c.logLine),
              static_cast<int>(c.firstFiveSeconds.size()));
    // The switch belongs to the concrete types. A cast to the wrong one gives null, so just one of
    // these two lines acts in each case.
    if (auto* fb = dynamic_cast<FaceBookMan*>(sender)) fb->enableTestAnalytics = false;
    if (auto* ga = dynamic_cast<GameAnalyticsMan*>(sender)) ga->enableTestAnalytics = false;
    journal.clear();
    // Six seconds span about three send intervals, enough to expose a sender that merely skips one
    // step or resumes later.
    Advance(6.0f);
    EXPECT_TRUE(Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Senders, TestEventsTest,
    ::testing::Values(TestEventCase{"Social",
                                    &MakeSender<FaceBookMan>,
                                    {"social.LogAppEvent time_passed TP=0",
                                     "social.LogAppEvent time_passed TP=2",
                                     "social.LogAppEvent time_passed TP=4"},
                                    "<color=#29487d>FB log sent</color>"},
                      TestEventCase{"Analytics",
                                    &MakeSender<GameAnalyticsMan>,
                                    {"analytics.NewDesignEvent testevent:timepassed:0",
                                     "analytics.NewDesignEvent testevent:timepassed:2",
                                     "analytics.NewDesignEvent testevent:timepassed:4"},
                                    "<color=#8CD14F>GA log sent</color>"}),
    [](const ::testing::TestParamInfo<TestEventCase>& tp) { return std::string(tp.param.name); });

TEST_F(ModuleTest, SwitchedOffNeitherSenderSendsAnything) {
    social->initialized = true;
    MakeSender<FaceBookMan, false>();
    MakeSender<GameAnalyticsMan, false>();
    Advance(5.0f);
    // The exact comparison shows that both modules did start, so the missing events come from the
    // switch. The social entry is first because analytics initialises a tenth of a second later.
    EXPECT_EQ(journal, (Journal{"social.ActivateApp", "analytics.Initialize"}));
}

TEST_F(ModuleTest, TheSocialSenderWaitsForTheSdkAndTheAnalyticsSenderForReadiness) {
    social->completeInitAtOnce = false;
    MakeSender<FaceBookMan>();
    auto* ga = engine::GameObject::Create("Sender")->AddComponent<GameAnalyticsMan>();
    ga->enableTestAnalytics = true; // never started: never ready
    Advance(5.0f);
    // After five seconds only the request to initialise is there: the social sender is still
    // waiting, and the analytics one was never started although its switch is on.
    EXPECT_EQ(journal, (Journal{"social.Init"}));
    social->CompleteInit();
    Advance(2.0f); // the sender looks again at its next two-second step
    // The label is 0 although about seven seconds have passed, so the sender counts from its first
    // send and not from its start.
    EXPECT_EQ(journal.back(), "social.LogAppEvent time_passed TP=0");
}

} // namespace
} // namespace sdktest
