// The bootstrap: which components it starts and in what order, progress and readiness with
// and without the splash, failures and double reports, the callbacks waiting for the end of
// the start-up pass, the silenced mode, and the start from the "TobrinSDK" resource.
#include "SdkTestKit.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "shell/GameManager.h"
#include "tobrinsdk/StringDebug.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace sdktest {

// A module whose start follows a script, and which remembers how it was started.
enum class Behaviour { ReadyInside, ReadyLater, Throws, ThrowsUnknown, ReportsTwice };

class ScriptedModule final : public engine::Component, public TobrinSDK::ITobrinInitiatable {
    PP_COMPONENT(ScriptedModule, engine::Component)

    Behaviour behaviour = Behaviour::ReadyInside;
    std::string label;

    // One list shared by every instance, because the started modules are copies the test holds no
    // pointer to. It outlives a single test, so the fixture clears it in SetUp.
    static Journal& Started() {
        static Journal started;
        return started;
    }

    // The label is recorded before the script runs, so a module that throws still counts as
    // started. The consent and log flags are also taken first, which freezes the state the
    // bootstrap had prepared at the moment of the call.
    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override {
        Started().push_back(label);
        consentAtStart = hasConsent;
        logsOnAtStart = logsOn;
        // Kept in a member so that Report() can be called long after this method has returned. It
        // has to be stored before the switch, since two of the scripts report from inside it.
        report = std::move(onModuleReadyToUse);
        switch (behaviour) {
        case Behaviour::ReadyInside:
            Report();
            break;
        case Behaviour::ReadyLater:
            break;
        case Behaviour::Throws:
            throw std::runtime_error("module " + label + " broke");
        case Behaviour::ThrowsUnknown:
            // An int does not derive from std::exception, so this reaches a different handler than
            // the runtime_error above and has no message text to log. The fault table expects
            // "unknown exception" for it.
            throw 42;
        case Behaviour::ReportsTwice:
            Report();
            Report();
            break;
        }
    }
    std::string_view LogColorCode() const override { return "123456"; }
    bool IsReady() const override { return ready; }
    void SetIsReady(bool value) override { ready = value; }
    void ForceDisableLogs() override { logsOn = false; }

    // Needs InitializeSuperEarly to have stored the callback first. Nothing here stops a second
    // call, and the double-report tests depend on that. The flag is raised after the callback
    // returns, so this method has not yet marked the module ready while the bootstrap handles the
    // report.
    void Report() {
        report(*this);
        ready = true;
    }

    // The two scripted values are registered as fields. The started copies must show the
    // template's values for them, while the recorded flags below begin at their defaults.
    static void Reflect(engine::TypeBuilder<ScriptedModule>& t) {
        t.Field<&ScriptedModule::behaviour>("behaviour").Field<&ScriptedModule::label>("label");
    }

    ReadyCallback report;
    // False until start-up passes true, so a module that was not started can be told from one
    // started with consent.
    bool consentAtStart = false;
    bool logsOn = true;
    // A copy of logsOn taken at start. Comparing it shows whether ForceDisableLogs came before
    // InitializeSuperEarly; logsOn alone would not reveal the order.
    bool logsOnAtStart = true;
    bool ready = false;
};

// This registered name is what the bootstrap prints for a failed module, so FAILED below must end
// with the same text.
PP_DEFINE_TYPE_NAMED(ScriptedModule, "TobrinTest.ScriptedModule")

namespace {

using TobrinSDK::Tobrin;
using TobrinSDK::TobrinSplash;

constexpr const char* FAILED =
    "A tobrin SDK wrapper has failed to initialize properly!: TobrinTest.ScriptedModule";

// Builds the whole expected line, tag included, so that a comparison also fails when the colour is
// wrong.
std::string Cyan(std::string_view text) {
    return fmt::format("<color=#00ffff>{0}</color>", text);
}

// Fixture for start-up from a template built in code. root and boot belong to the template,
// whereas Tobrin::tobrinGo() is the live object made from it. Settings on boot and children
// therefore have to be in place before InitialLoad, and results are read through Modules() or the
// static Tobrin accessors.
class TobrinTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        ScriptedModule::Started().clear();
        // The template sits dormant in the asset scene, so adding modules to it starts nothing.
        // The live object is expected in the persistent scene instead.
        root = world.CreateDormant("TobrinSDK", engine::World::ASSET_SCENE);
        boot = root->AddComponent<Tobrin>();
    }

    // A child of the template holding one scripted module per behaviour.
    engine::GameObject* AddChild(const std::vector<Behaviour>& behaviours,
                                 const std::string& name = "Modules") {
        engine::GameObject* child = world.CreateDormant(name, engine::World::ASSET_SCENE);
        // Uses the current value of root, which lets a test point root at another template before
        // calling this.
        child->transform()->SetParent(root->transform());
        for (const Behaviour b : behaviours) {
            auto* m = child->AddComponent<ScriptedModule>();
            m->behaviour = b;
            // A new child already holds one component, so the first module makes the count 2 and
            // gets the number 1. A child "A" with two modules yields "A.1" and "A.2".
            m->label = fmt::format("{0}.{1}", name, child->components().size() - 1);
        }
        return child;
    }
    // The started copies of the scripted modules, in child and component order.
    static std::vector<ScriptedModule*> Modules() {
        std::vector<ScriptedModule*> out;
        // Searches the live object, so it is meaningful after a successful InitialLoad. The
        // template's own modules hold no callback and must not be reported through.
        Tobrin::tobrinGo()->GetComponentsInChildren(out, true);
        return out;
    }
    // Modules with other scripts are skipped, because reporting those again would log an error.
    void ReportLateOnes() {
        for (ScriptedModule* m : Modules())
            if (m->behaviour == Behaviour::ReadyLater) m->Report();
    }
    // Made as a separate live object, not under the template, so a test decides whether and when a
    // splash exists. The fill passed in is the starting value from which later changes are told.
    engine::Image* MakeSplash(float fill) {
        engine::GameObject* go = engine::GameObject::Create("Splash");
        auto* image = go->AddComponent<engine::Image>();
        image->fillAmount = fill;
        go->AddComponent<TobrinSplash>()->progressImage = image;
        return image;
    }
    engine::GameObject* root = nullptr; // the SDK object template
    Tobrin* boot = nullptr;
};

TEST_F(TobrinTest,
       ModulesOfTheChildrenStartInChildAndComponentOrderWithConsentAndTheRootIsNotScanned) {
    // A fourth module on the root itself. It must be missing from Started() and from initialCount,
    // which stays at 3, and its consentAtStart must keep the default false.
    root->AddComponent<ScriptedModule>()->label = "root";
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyInside}, "A");
    AddChild({Behaviour::ReadyInside}, "B");
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    EXPECT_EQ(ScriptedModule::Started(), (Journal{"A.1", "A.2", "B.1"}));
    EXPECT_EQ(Tobrin::tobrin()->initialCount, 3.0f);
    EXPECT_TRUE(Tobrin::hasConsent());
    for (ScriptedModule* m : Modules())
        EXPECT_EQ(m->consentAtStart, m->label != "root") << m->label;
    EXPECT_TRUE(Tobrin::initialized());
    EXPECT_EQ(Tobrin::tobrinGo()->scene().handle, engine::World::PERSISTENT_SCENE);
    EXPECT_EQ(Tobrin::tobrin()->gameObject(), Tobrin::tobrinGo());
}

TEST_F(TobrinTest,
       FourModulesTwoReadyAtOnceShowHalfThenTheSplashIsFilledAndReadinessFollowsHalfASecondLater) {
    // Two of four modules report during the pass, so progress is 2 / 4 = 0.5 when InitialLoad
    // returns.
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyLater, Behaviour::ReadyInside,
              Behaviour::ReadyLater});
    engine::Image* bar = MakeSplash(0.0f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    EXPECT_FLOAT_EQ(Tobrin::progress(), 0.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    EXPECT_EQ(InfoLines(), (Journal{Cyan("Tobrin Created")})); // the splash shows the step

    // A full second is longer than the half-second splash delay, so a readiness that ran on time
    // alone would show up here.
    Advance(1.0f);
    EXPECT_FALSE(Tobrin::IsReady());
    ReportLateOnes();
    // Steps frame by frame to stop on the very frame that logs the line, because the half second
    // below is measured from that point.
    while (!log.Contains(engine::LogType::Info, "Tobrin Is Ready"))
        world.Step(FRAME);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(Tobrin::progress(), 0.5f); // the last computed step, not raised to 1
    EXPECT_FALSE(Tobrin::IsReady());
    // Time moves in whole frames, so the delay can be off by up to one of them.
    EXPECT_NEAR(SecondsUntilReady(), 0.5, FRAME);
}

TEST_F(TobrinTest, WithoutASplashEachNewStepIsLoggedOnceInTheBootstrapsColour) {
    // One of four is ready at once, giving 1 / 4 = 0.25, and the single late report below raises
    // it to 2 / 4 = 0.5.
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyLater, Behaviour::ReadyLater,
              Behaviour::ReadyLater});
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    // Many frames pass with no change in progress. A step logged per frame, not per change, would
    // leave repeated lines in the journal.
    Advance(1.0f);
    // Index 1 is the first ReadyLater module; index 0 has already reported during the pass.
    Modules()[1]->Report();
    Advance(1.0f);
    EXPECT_EQ(InfoLines(), (Journal{Cyan("Tobrin Created"), Cyan("Tobrin readiness: 0.25"),
                                    Cyan("Tobrin readiness: 0.5")}));
}

TEST_F(TobrinTest, ReadinessWaitsForALateModuleHoweverLong) {
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyLater});
    MakeSplash(0.0f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    Advance(30.0f);
    EXPECT_FALSE(Tobrin::IsReady());
    EXPECT_FALSE(log.Contains(engine::LogType::Info, "Tobrin Is Ready"));
    ReportLateOnes();
    // An upper bound made of two waits: the 0.25 s that is also allowed where there is no loading
    // screen, and the 0.5 s that follow a filled splash.
    EXPECT_LE(SecondsUntilReady(), 0.25 + 0.5 + FRAME);
    EXPECT_TRUE(Tobrin::IsReady());
}

TEST_F(TobrinTest, WithoutASplashReadinessWaitsUntilOneExists) {
    AddChild({Behaviour::ReadyInside});
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    Advance(10.0f);
    // The log line means that the modules are done. IsReady() is a later stage, and here it stays
    // false because there is no splash to complete.
    EXPECT_TRUE(log.Contains(engine::LogType::Info, Cyan("Tobrin Is Ready")));
    EXPECT_FALSE(Tobrin::IsReady());
    engine::Image* bar = MakeSplash(0.0f);
    // One frame is enough for the bootstrap to find the new splash and fill it; the usual half
    // second then runs from there.
    world.Step(FRAME);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_NEAR(SecondsUntilReady(), 0.5, FRAME);
}

TEST_F(TobrinTest, WithoutTheLoadingScreenReadinessComesWithTheLastModule) {
    // Set on the template before InitialLoad, so that the live copy starts with it.
    boot->iDontWantYourLoadingScreen = true;
    AddChild({Behaviour::ReadyLater});
    engine::Image* bar = MakeSplash(0.0f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    Advance(1.0f);
    ReportLateOnes();
    while (!log.Contains(engine::LogType::Info, "Tobrin Is Ready"))
        world.Step(FRAME);
    // True on the same frame as the log line, unlike the splash path, where half a second lies
    // between the two.
    EXPECT_TRUE(Tobrin::IsReady());
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f); // the splash is not completed
}

TEST_F(TobrinTest, WithNoModulesProgressStaysZeroAndReadinessFollowsTheSplash) {
    MakeSplash(0.0f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    // Logged before a single frame has been stepped: with nothing to wait for, the start-up call
    // itself gets this far.
    EXPECT_TRUE(log.Contains(engine::LogType::Info, Cyan("Tobrin Is Ready")));
    // With no modules the ratio would be 0 / 0. The comparison fails on NaN, so it also shows that
    // progress stays a real number.
    EXPECT_FLOAT_EQ(Tobrin::progress(), 0.0f);
    EXPECT_NEAR(SecondsUntilReady(), 0.5, FRAME);
}

// Modules that fail or report wrongly are logged and do not keep the layer from readiness.
struct FaultCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::vector<Behaviour> behaviours;
    Journal errors; // in order
};

class TobrinFaultTest : public TobrinTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TobrinFaultTest, IsLoggedAndReadinessIsReached) {
    const FaultCase& c = GetParam();
    // Takes the splash out of the picture; none is made here, and readiness would otherwise wait
    // for one.
    boot->iDontWantYourLoadingScreen = true;
    AddChild(c.behaviours);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    // Checked before any frame runs, since these faults all happen inside the start-up pass.
    EXPECT_EQ(ErrorLines(), c.errors);
    EXPECT_LE(SecondsUntilReady(), 0.25 + FRAME);
    EXPECT_TRUE(Tobrin::IsReady());
    // A module that failed still counts: the "Throws" case has three modules, one of which breaks,
    // and expects 3.
    EXPECT_EQ(Tobrin::tobrin()->initialCount, static_cast<float>(c.behaviours.size()));
}

// A throwing module gives two lines, its message and then FAILED. In "AllThrow" the pairs follow
// one another, so the first failure is fully logged before the second module starts. A double
// report gives one line, because the first report was valid. The ".2" in "Modules.2" is the middle
// module's number from AddChild.
INSTANTIATE_TEST_SUITE_P(
    Modules, TobrinFaultTest,
    ::testing::Values(
        FaultCase{"Throws",
                  {Behaviour::ReadyInside, Behaviour::Throws, Behaviour::ReadyInside},
                  {"module Modules.2 broke", FAILED}},
        FaultCase{"ThrowsSomethingElse", {Behaviour::ThrowsUnknown}, {"unknown exception", FAILED}},
        FaultCase{"ReportsTwice",
                  {Behaviour::ReportsTwice, Behaviour::ReadyInside},
                  {"Ready tobrin is not listed!"}},
        FaultCase{"AllThrow",
                  {Behaviour::Throws, Behaviour::Throws},
                  {"module Modules.1 broke", FAILED, "module Modules.2 broke", FAILED}}),
    [](const ::testing::TestParamInfo<FaultCase>& tp) { return std::string(tp.param.name); });

TEST_F(TobrinTest, ALateSecondReportIsNotListed) {
    AddChild({Behaviour::ReadyLater});
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    ScriptedModule* late = Modules()[0];
    // The first report is accepted silently. Just the one after it logs the error, here outside
    // the start-up pass, where ReportsTwice covers the same fault inside it.
    late->Report();
    late->Report();
    EXPECT_EQ(ErrorLines(), (Journal{"Ready tobrin is not listed!"}));
}

TEST_F(TobrinTest, CallbacksBeforeTheStartUpPassWaitForItsEndAndLaterOnesRunAtOnce) {
    Journal calls;
    Tobrin::ExecuteOnInitConfirmed(
        [&](bool consent) { calls.push_back(fmt::format("early {0}", consent)); });
    // An empty callback is accepted both before and after the pass, and must neither throw nor add
    // a call.
    Tobrin::ExecuteOnInitConfirmed(nullptr);
    EXPECT_TRUE(calls.empty());
    AddChild({Behaviour::ReadyLater});
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    EXPECT_EQ(calls, (Journal{"early true"}));
    Tobrin::ExecuteOnInitConfirmed(
        [&](bool consent) { calls.push_back(fmt::format("late {0}", consent)); });
    Tobrin::ExecuteOnInitConfirmed(nullptr);
    EXPECT_EQ(calls, (Journal{"early true", "late true"}));
    EXPECT_FALSE(Tobrin::IsReady()); // the callbacks wait for the pass, not for readiness
}

TEST_F(TobrinTest, AThrowingCallbackIsLoggedAndTheStartUpPassCompletes) {
    bool second = false;
    // Registered first on purpose: the second callback can run only if the exception is caught
    // around the single call and not around the whole list.
    Tobrin::ExecuteOnInitConfirmed([](bool) { throw std::runtime_error("callback broke"); });
    Tobrin::ExecuteOnInitConfirmed([&](bool) { second = true; });
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    EXPECT_EQ(ErrorLines(), (Journal{"callback broke"}));
    EXPECT_TRUE(second);
    EXPECT_TRUE(Tobrin::initialized());
}

TEST_F(TobrinTest, SilencedTheBootstrapLogsNothingSilencesModulesFirstAndTheSplashJumpsToFull) {
    boot->disableLogsForAllWrapper = true;
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyLater});
    // A starting fill of 0.1 differs from both the 0.5 progress and the final 1.0, so an
    // intermediate update could not be mistaken for the initial value.
    engine::Image* bar = MakeSplash(0.1f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    for (ScriptedModule* m : Modules())
        EXPECT_FALSE(m->logsOnAtStart) << m->label;

    std::vector<float> fills{bar->fillAmount};
    // Records a value only when it changes, which turns many frames into the short list of
    // distinct fills the bar went through.
    const auto step = [&] {
        world.Step(FRAME);
        if (fills.back() != bar->fillAmount) fills.push_back(bar->fillAmount);
    };
    // During these frames one of two modules is ready. A bar that followed progress would move to
    // 0.5 and add a third entry to the list.
    for (int i = 0; i < 20; ++i)
        step();
    ReportLateOnes();
    while (!Tobrin::IsReady())
        step();
    EXPECT_EQ(fills, (std::vector<float>{0.1f, 1.0f}));
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(TobrinTest, ASecondStartUpDoesNothing) {
    AddChild({Behaviour::ReadyInside});
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    engine::GameObject* first = Tobrin::tobrinGo();
    // Both overloads report success once the layer is up. The same live object and a single entry
    // in Started() show that neither call built or started anything.
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    EXPECT_TRUE(Tobrin::InitialLoad());
    EXPECT_EQ(Tobrin::tobrinGo(), first);
    EXPECT_EQ(ScriptedModule::Started().size(), 1u);
}

TEST_F(TobrinTest, ATemplateWithoutABootstrapIsRefused) {
    engine::GameObject* bare = world.CreateDormant("Bare", engine::World::ASSET_SCENE);
    // AddChild hangs its child under root, so the module lands in the bare template. The count of
    // live objects is taken after that and covers InitialLoad alone.
    root = bare;
    AddChild({Behaviour::ReadyInside});
    const std::size_t liveBefore = world.LiveObjects().size();
    EXPECT_FALSE(Tobrin::InitialLoad(*bare));
    EXPECT_EQ(world.LiveObjects().size(), liveBefore); // nothing was made, no module started
    EXPECT_TRUE(ScriptedModule::Started().empty());
    EXPECT_EQ(
        ErrorLines(),
        (Journal{"The SDK layer cannot start: the root of \"Bare\" has no TobrinSDK.Tobrin"}));
    EXPECT_FALSE(Tobrin::initialized());
    EXPECT_EQ(Tobrin::tobrinGo(), nullptr);
}

// The program's path: the template comes from content/resources/TobrinSDK.json.
class TobrinResourceTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        content =
            std::filesystem::temp_directory_path() /
            // One folder per process and case: CTest runs the cases side by side, and one's
            // teardown must not remove another's folder.
            fmt::format("tobrin-resource-{0}-{1}", ::getpid(),
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(content / "resources");
        // Resource names are looked up under this folder, so "TobrinSDK" leads to the file that
        // WriteTemplate makes.
        engine::Application::SetContentPath(content);
    }
    void TearDown() override {
        // The world is taken down before its content folder is deleted.
        SdkTest::TearDown();
        std::filesystem::remove_all(content);
    }
    void WriteTemplate(const std::string& text) const {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before InitialLoad reads it.
        std::ofstream(content / "resources" / "TobrinSDK.json") << text;
    }

    std::filesystem::path content;
};

TEST_F(TobrinResourceTest, TheSdkObjectIsMadeFromTheResourceAndSurvivesSceneLoads) {
    WriteTemplate(R"({"objects": [
      {"id": "sdk", "name": "TobrinSDK", "components": [
        {"type": "TobrinSDK.Tobrin", "fields": {"iDontWantYourLoadingScreen": true}}]},
      {"id": "attribution", "parent": "sdk", "components": [
        {"type": "TobrinSDK.AdjustMan", "fields": {"appToken": {"androidID": "authored0001", "iosID": "authored0002"}}}]},
      {"id": "others", "parent": "sdk", "components": [
        {"type": "TobrinSDK.FireBaseMan"}, {"type": "TobrinSDK.MAXMan", "fields": {"ActiveLogLevel": 2}}]}
    ]})");
    ASSERT_TRUE(Tobrin::InitialLoad());
    // The first of the two token values reaches the attribution start, which shows that nested
    // fields from the JSON arrive before the module is started.
    EXPECT_EQ(journal, (Journal{"attribution.Start authored0001"}));
    // Three modules under two children; the bootstrap on the root is not counted.
    EXPECT_EQ(Tobrin::tobrin()->initialCount, 3.0f);
    std::string error;
    // A scene load replaces the scene's objects, so the SDK object must still be found afterwards
    // and go on to readiness.
    ASSERT_TRUE(world.LoadSceneNow(1, error)) << error;
    ASSERT_NE(Tobrin::tobrinGo(), nullptr);
    EXPECT_LE(SecondsUntilReady(), 0.25 + FRAME);
}

TEST_F(TobrinResourceTest, AMissingResourceIsAnError) {
    EXPECT_FALSE(Tobrin::InitialLoad());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "The SDK layer cannot start: resource \"TobrinSDK\" did not load"));
    EXPECT_FALSE(Tobrin::initialized());
}

// Coloured lines are one rich-text tag around the text, at information level.
TEST(StringDebugTest, WrapsTheTextInTheColourTagAtInformationLevel) {
    // Keeps the test's lines off the console while the capture still receives them. It is switched
    // back on before the first assertion, because a failing ASSERT leaves the function at once.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    TobrinSDK::StringDebug::Log("Tobrin Is Ready", "00ffff");
    // Without a colour there is no tag, and the braces come through unchanged: the text is not
    // treated as a format string.
    TobrinSDK::StringDebug::Log("plain {0}");
    engine::Log::SetConsoleEnabled(true);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Info);
    EXPECT_EQ(log.lines()[0].text, "<color=#00ffff>Tobrin Is Ready</color>");
    EXPECT_EQ(log.lines()[1].type, engine::LogType::Info);
    EXPECT_EQ(log.lines()[1].text, "plain {0}");
}

// The game's start waits on the bootstrap itself: a module that reports late holds the first
// level back for as long as it takes.
TEST_F(TobrinTest, NoLevelSceneLoadsBeforeALateModuleHasReported) {
    GameManager::ResetForTests(); // no readiness hook: the bootstrap decides
    AddChild({Behaviour::ReadyInside, Behaviour::ReadyLater});
    MakeSplash(0.0f);
    ASSERT_TRUE(Tobrin::InitialLoad(*root));
    engine::GameObject* go = engine::GameObject::Create("Game Manager");
    // Inactive while its fields are filled in, so the manager sees both scene counts when it is
    // activated.
    go->SetActive(false);
    auto* game = go->AddComponent<GameManager>();
    game->numberOfLevel = 1;
    game->nonLevelScenes = 1;
    go->SetActive(true);

    Advance(30.0f);
    EXPECT_FALSE(log.Contains(engine::LogType::Info, "Game Started"));
    // Scene 0 is the one non-level scene, which makes 1 the build index of the first level,
    // expected below.
    EXPECT_EQ(world.activeScene().buildIndex, 0);

    ReportLateOnes();
    // Leaves room for the 0.25 s and 0.5 s readiness waits and then for the game's own start.
    Advance(1.5f);
    EXPECT_TRUE(Tobrin::IsReady());
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Game Started"));
    EXPECT_EQ(world.activeScene().buildIndex, 1);
    // The manager's state is static, so it is cleared here for the tests that follow as well as at
    // the start.
    GameManager::ResetForTests();
}

} // namespace
} // namespace sdktest
