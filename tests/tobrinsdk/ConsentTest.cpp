// The consent flow: the page table, the page texts, partner links (which addresses open),
// and the real dialog from content driven by pointer presses: refusing analytics stops the
// outbox recording outside events, asks once per installation to forget the device and shows
// the reopen button; accepting both hides it; the choices survive a restart.
#include "SdkTestKit.h"
#include "tobrinsdk/GDPRFlowController.h"
#include "tobrinsdk/QuickLinkButton.h"
#include "tobrinsdk/WebLink.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Outbox.h"
#include "engine/services/OutboxServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace sdktest {
namespace {

using TobrinSDK::GDPRFlowController;
using TobrinSDK::GDPRMan;
using Page = GDPRFlowController::GDPRpage;
namespace fs = std::filesystem;

// -- The dialog on its own, built in code: the page table ----------------------------------

class DialogTest : public SdkTest {
protected:
    // Builds the least the page logic needs: a root, four empty panels and two toggles. Texts,
    // buttons and links stay unset, so the tests call the dialog's methods directly.
    void SetUp() override {
        SdkTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Dialog");
        // Inactive until its fields are filled, because Awake runs on activation and would
        // otherwise find them empty.
        go->SetActive(false);
        dialog = go->AddComponent<GDPRFlowController>();
        root = engine::GameObject::Create("Root", go->transform());
        engine::GameObject* pages = engine::GameObject::Create("Pages", root->transform());
        // The order is the rule here: a panel's child index is the numeric value of its page, and
        // ShownPanel's result is compared with that value.
        for (const char* name : {"Intro", "Benefits", "Options", "Warning"})
            engine::GameObject::Create(name, pages->transform());
        dialog->root = root;
        dialog->panelRoot = pages->transform();
        dialog->analyticsToggle = MakeToggle("Analytics");
        dialog->adsToggle = MakeToggle("Ads");
        go->SetActive(true);
    }
    engine::Toggle* MakeToggle(const char* name) {
        return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Toggle>();
    }
    // Starts a flow that collects its result in `results`, then moves to the wanted page,
    // replacing the one the flow opened on.
    void Open(Page page) {
        dialog->ReturnToFlow([this](bool a, bool b) { results.push_back({a, b}); });
        dialog->SetPage(page);
    }
    // The index of the one active panel, -1 when there is none and 99 when there are several. With
    // panels 1 and 2 active, shown becomes 1 and then 99, which equals no page, so a panel left
    // showing fails the comparison.
    int ShownPanel() const {
        int shown = -1;
        for (int i = 0; i < dialog->panelRoot->childCount(); ++i)
            if (dialog->panelRoot->GetChild(i)->gameObject()->activeSelf()) shown = shown < 0 ? i : 99;
        return shown;
    }

    GDPRFlowController* dialog = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<std::pair<bool, bool>> results;
};

// One button press on one page. Each row fills either `next` or `closes`; the test reads `next`
// without a check when `closes` is empty.
struct PageCase {
    const char* name;
    Page page;
    bool mainButton; // the main (proceed) button, else the secondary one
    bool analytics;
    bool ads;
    std::optional<Page> next;                 // the page shown after, when the dialog stays open
    std::optional<std::pair<bool, bool>> closes; // the result, when it closes
};

class PageTableTest : public DialogTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTableTest, EachButtonOfEachPageLeadsWhereTheTableSays) {
    const PageCase& c = GetParam();
    Open(c.page);
    // Set after Open, so that the press sees the row's switches whatever the opening did to them.
    dialog->analyticsToggle->SetIsOn(c.analytics);
    dialog->adsToggle->SetIsOn(c.ads);
    if (c.mainButton)
        dialog->Proceed();
    else
        dialog->BeParanoid();
    if (c.closes) {
        // Asserted because the next line reads the first result.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], *c.closes);
        EXPECT_FALSE(root->activeSelf());
        // The result goes out once: a second press reports nothing more.
        dialog->Proceed();
        EXPECT_EQ(results.size(), 1u);
    } else {
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(root->activeSelf());
        EXPECT_EQ(dialog->page(), *c.next);
        EXPECT_EQ(ShownPanel(), static_cast<int>(*c.next));
    }
}

using R = std::pair<bool, bool>;
// Intro and Benefits accept both permissions whatever the toggles say. Accept on Options closes
// only with both on, and one permission off leads to Warning. Only there can a refusal go out, and
// it reports the toggles as they stand: analytics on and ads off give {true, false}.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageTableTest,
    ::testing::Values(
        PageCase{"IntroMainAcceptsBothWhateverTheToggles", Page::Intro, true, false, false, {}, R{true, true}},
        PageCase{"IntroSecondaryShowsBenefits", Page::Intro, false, true, true, Page::Benefits, {}},
        PageCase{"BenefitsMainAcceptsBoth", Page::Benefits, true, false, true, {}, R{true, true}},
        PageCase{"BenefitsSecondaryShowsOptions", Page::Benefits, false, true, true, Page::Options, {}},
        PageCase{"OptionsAcceptWithBothOnCloses", Page::Options, true, true, true, {}, R{true, true}},
        PageCase{"OptionsAcceptWithAdsOffWarns", Page::Options, true, true, false, Page::Warning, {}},
        PageCase{"OptionsAcceptWithAnalyticsOffWarns", Page::Options, true, false, true, Page::Warning, {}},
        PageCase{"OptionsBackShowsBenefits", Page::Options, false, false, false, Page::Benefits, {}},
        PageCase{"WarningMainGoesBackToOptions", Page::Warning, true, false, true, Page::Options, {}},
        PageCase{"WarningUnderstandClosesWithTheToggles", Page::Warning, false, true, false, {}, R{true, false}},
        PageCase{"WarningUnderstandBothOff", Page::Warning, false, false, false, {}, R{false, false}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DialogTest, LabelsFollowThePageAndAnUnknownPageDoesNothing) {
    auto* proceed = engine::GameObject::Create("P", root->transform())->AddComponent<engine::Text>();
    auto* paranoia = engine::GameObject::Create("Q", root->transform())->AddComponent<engine::Text>();
    dialog->proceedText = proceed;
    dialog->paranoiaText = paranoia;
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"Awesome! I support that :)", "Manage Data Settings"},
        {"Awesome! I support that :)", "Next"},
        {"Accept", "Back"},
        {"Let me fix my settings", "I understand"}};
    // The labels are listed in the order of the page values, so the loop index serves as page and
    // as row.
    for (int page = 0; page < 4; ++page) {
        Open(static_cast<Page>(page));
        EXPECT_EQ(proceed->text, labels[static_cast<std::size_t>(page)].first);
        EXPECT_EQ(paranoia->text, labels[static_cast<std::size_t>(page)].second);
    }
    // A value outside the four pages hides every panel. Each button then logs one error and
    // changes nothing: no result goes out and the dialog stays open.
    dialog->SetPage(static_cast<Page>(7));
    EXPECT_EQ(ShownPanel(), -1); // no panel for it
    dialog->Proceed();
    dialog->BeParanoid();
    EXPECT_EQ(ErrorLines(), (Journal{"Unknown case!", "Unknown case!"}));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(root->activeSelf());
}

// Only the ads permission is stored, as 0. Analytics has no stored value and shows as on, which is
// the default of a new installation.
TEST_F(DialogTest, StartFlowOpensOnIntroWithTheStoredPermissionsAndSaysSo) {
    engine::Prefs::SetInt("GDPR_ADS", 0);
    dialog->StartFlow([](bool, bool) {});
    EXPECT_EQ(dialog->page(), Page::Intro);
    EXPECT_TRUE(dialog->analyticsToggle->isOn());
    EXPECT_FALSE(dialog->adsToggle->isOn());
    EXPECT_EQ(InfoLines(), (Journal{"first time choice"}));
}

TEST(ConsentTexts, TheProductNameIsInEveryPageText) {
    EXPECT_EQ(TobrinSDK::IntroHeaderText("Peel & Plate"), "Make Peel & Plate better and stay free!");
    EXPECT_EQ(TobrinSDK::BenefitsTitleText("Peel & Plate"), "How your data makes Peel & Plate better!");
    EXPECT_EQ(TobrinSDK::WarningBodyText("X"),
              "If you don't give us consent to use your data, you will be making our ability to support X harder, "
              "which may result in negatively affecting the user experience.");
    // rfind limited to position 0 is a test for the beginning: it returns 0 if the text starts
    // with the phrase and npos otherwise, without searching further.
    const std::string body = TobrinSDK::IntroBodyText("X");
    EXPECT_EQ(body.rfind("Hey! We hope you're excited to try X. Before you get started though,", 0), 0u);
    EXPECT_NE(body.find("helping us in anyway possible. If you're ever interested"), std::string::npos);
}

// -- Partner links -------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    const char* link;
    bool opens;
};

class LinkTest : public SdkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, OnlyWebAddressesWithAHostOpen) {
    const LinkCase& c = GetParam();
    // Each address is tried twice, on the bare rule and through a real button, so the two cannot
    // drift apart.
    EXPECT_EQ(TobrinSDK::IsSafeWebLink(c.link), c.opens);
    engine::GameObject* go = engine::GameObject::Create("Link");
    auto* button = go->AddComponent<engine::Button>();
    auto* quick = go->AddComponent<TobrinSDK::QuickLinkButton>();
    quick->SetLink(c.link);
    button->onClick.Invoke();
    // Without a display the web handler only logs the address it was given.
    EXPECT_EQ(log.Contains(engine::LogType::Info, std::string("Open URL ") + c.link), c.opens);
    // The error comes from setting the link, before any press. Exactly one also shows that
    // pressing a refused button adds nothing.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Please set link properly!"), c.opens ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    ::testing::Values(LinkCase{"Https", "https://www.example.com/privacy", true},
                      LinkCase{"HttpWithPortAndQuery", "http://example.org:8080/p?q=1#top", true},
                      LinkCase{"UpperCaseScheme", "HTTPS://Example.com", true},
                      LinkCase{"Empty", "", false},
                      LinkCase{"Spaces", "   ", false},
                      LinkCase{"SpaceInside", "https://exa mple.com", false},
                      LinkCase{"Script", "javascript:alert(1)", false},
                      LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false},
                      LinkCase{"NoHost", "https://", false},
                      LinkCase{"NoHostPath", "https:///path", false},
                      LinkCase{"Credentials", "https://user@evil.example.com", false},
                      LinkCase{"NoScheme", "www.example.com", false},
                      LinkCase{"ControlCharacter", "https://example.com/\n", false},
                      LinkCase{"OtherScheme", "ftp://example.com", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SdkTest, LinkButtonsAreSizedAndNamedAfterTheirLink) {
    // The address before the filler is 24 characters long, so 40 letters bring it to exactly 64.
    // One more crosses the limit at which the button grows from 65 to 95 high.
    const std::string short64 = "https://www.example.com/" + std::string(64 - 24, 'a');
    const std::string long65 = short64 + "b";
    ASSERT_EQ(short64.size(), 64u);
    for (const auto& [link, height] : {std::pair{short64, 65.0f}, std::pair{long65, 95.0f}}) {
        engine::GameObject* go = engine::GameObject::Create("Link");
        auto* rect = go->AddComponent<engine::RectTransform>();
        // The height of 10 is neither expected result, so it has to be replaced; the width of 820
        // has to survive.
        rect->sizeDelta = {820.0f, 10.0f};
        go->AddComponent<engine::Button>();
        auto* label = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::Text>();
        go->AddComponent<TobrinSDK::QuickLinkButton>()->SetLink(link);
        EXPECT_EQ(rect->rect().height, height);
        EXPECT_EQ(rect->rect().width, 820.0f);
        EXPECT_EQ(label->text, link);
        EXPECT_EQ(go->name, "example");
    }
    EXPECT_EQ(TobrinSDK::LinkButtonName("localhost"), "localhost");
    EXPECT_EQ(TobrinSDK::LinkButtonName("https://example.com/x"), "com/x");
}

// Nothing is pressed here: SetLink itself reports the missing button, although the address is a
// good one.
TEST_F(SdkTest, ALinkButtonWithoutAButtonOpensNothing) {
    engine::GameObject* go = engine::GameObject::Create("Link");
    go->AddComponent<TobrinSDK::QuickLinkButton>()->SetLink("https://example.com");
    EXPECT_EQ(ErrorLines(), (Journal{"Please set link properly!"}));
}

// -- The real dialog, pressed with the pointer ---------------------------------------------

class ConsentFlowTest : public SdkTest {
protected:
    // The order matters: the content path, preferences, outbox and configuration must be in place
    // before StartModule, because the dialog takes its texts, links and stored choices from them.
    void SetUp() override {
        SdkTest::SetUp();
        engine::RegisterUiTypes();
        // The test's name is part of the folder, so tests running side by side do not share files.
        // What an interrupted run left behind is removed first.
        scratch = fs::temp_directory_path() /
                  ("pp-consent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Prefs::Open(scratch / "prefs.json");
        engine::InstallOutboxServices(scratch / engine::Outbox::FILE_NAME);
        TobrinSDK::AppConfig config;
        // One address that opens and one that is refused, so that the list shows how both are
        // treated.
        config.partnerLinks = {"https://www.example.com/privacy", "javascript:alert(1)"};
        TobrinSDK::AppConfig::Install(config);
        // A fixed screen size gives the elements a definite place for the pointer.
        engine::Screen::Set(1080, 1920);
        engine::Input::Reset();
        engine::Input::SetSource(&script);
        // The script is polled in the input phase of every frame on the world's own clock, so its
        // events come due through Step and not through real time.
        world.AddHook(engine::FramePhase::Input, [this] { engine::Input::Poll(world.time().realtimeSinceStartup); });
        StartModule();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::Reset();
        // The preferences are let go before their folder is removed.
        engine::Prefs::Reset();
        SdkTest::TearDown();
        fs::remove_all(scratch);
    }
    // The module as the SDK object's template has it, started as the bootstrap starts it.
    void StartModule() {
        // Created inactive so that the template is set before the module wakes.
        engine::GameObject* go = engine::GameObject::Create("GDPR");
        go->SetActive(false);
        module = go->AddComponent<GDPRMan>();
        std::string error;
        module->gdprTemplate = engine::Assets::LoadTemplate("templates/gdpr_dialog.json", error);
        ASSERT_TRUE(module->gdprTemplate) << error;
        go->SetActive(true);
        module->InitializeSuperEarly(true, [](TobrinSDK::ITobrinInitiatable&) {});
        // One frame is stepped before the dialog is looked for. A failed assertion leaves only
        // this helper, not the test that called it.
        world.Step(FRAME);
        ASSERT_NE(GDPRMan::gdprCanvas(), nullptr);
    }
    // A stop of the game: the store is written and read again, the module made afresh.
    void Restart() {
        // Written out before anything is taken down: the later Reset drops the values in memory,
        // and Open can bring back only what reached the file.
        engine::Prefs::Flush();
        // The frame after Destroy lets the old module go before its static state is cleared. The
        // setting registry is emptied too, so the new module reads the store and does not meet the
        // old settings.
        engine::Destroy(module->gameObject());
        world.Step(FRAME);
        GDPRMan::ResetForTests();
        engine::ClearSettingRegistriesForTests<TobrinSDK::HardDataRegistry>();
        engine::Prefs::Reset();
        engine::Prefs::Open(scratch / "prefs.json");
        StartModule();
    }
    GDPRFlowController& dialog() const { return *GDPRMan::gdprCanvas(); }

    // A click: down in one frame, up in the next, at the middle of the element on screen.
    void Press(const engine::Component* element) {
        ASSERT_NE(element, nullptr);
        // A pointer cannot reach a hidden element, so a press on one would silently do nothing;
        // here it fails with the element's name.
        ASSERT_TRUE(element->gameObject()->activeInHierarchy()) << element->gameObject()->name;
        const auto* rect = element->GetComponent<engine::RectTransform>();
        const auto corners = rect->GetScreenCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        const engine::Vector2 middle = (corners[0] + corners[2]) * 0.5f;
        const double t = world.time().realtimeSinceStartup;
        // The events stand half a frame away from the frame boundaries, so rounding in the clock
        // cannot push one into a neighbouring frame. Down and up are exactly one frame apart, and
        // the three steps cover both with one to spare.
        script.Add(engine::InputEvent::Pointer(t + FRAME * 0.5, engine::InputEventType::PointerDown, middle));
        script.Add(engine::InputEvent::Pointer(t + FRAME * 1.5, engine::InputEventType::PointerUp, middle));
        for (int i = 0; i < 3; ++i) world.Step(FRAME);
    }
    enum class Switch { None, Analytics, Ads };
    // Opens the dialog, switches a permission, accepts, and confirms on the warning page.
    void Refuse(Switch off) {
        // A requested flow opens on Options even when no choice was ever made, unlike OpenFlow,
        // which begins on Intro until then.
        GDPRMan::RequestGDPRFlow();
        world.Step(FRAME);
        ASSERT_EQ(dialog().page(), Page::Options);
        // A press flips the toggle, so the permission must be on beforehand. With None, one must
        // be off already: otherwise Accept would close the dialog and the warning page asserted
        // below would not appear.
        if (off == Switch::Analytics) Press(dialog().analyticsToggle.get());
        if (off == Switch::Ads) Press(dialog().adsToggle.get());
        Press(dialog().proceedButton.get()); // "Accept" with a permission off: the warning
        ASSERT_EQ(dialog().page(), Page::Warning);
        Press(dialog().paranoiaButton.get()); // "I understand"
    }
    bool ReopenShown() const { return dialog().disruptiveButton->gameObject()->activeSelf(); }
    // The outbox's calls, "<service>.<call>".
    std::vector<std::string> Recorded() const {
        // A second outbox on the same file, so the list holds what was really written and not what
        // the running services remember.
        engine::Outbox outbox(scratch / engine::Outbox::FILE_NAME);
        std::vector<std::string> out;
        for (const engine::OutboxEvent& e : outbox.Events()) out.push_back(e.service + "." + e.call);
        return out;
    }

    fs::path scratch;
    engine::ScriptedInput script;
    GDPRMan* module = nullptr;
};

TEST_F(ConsentFlowTest, TheDialogIsNamedAfterTheProductAndListsTheConfiguredLinks) {
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(dialog().introHeader->text, "Make Peel & Plate better and stay free!");
    // Both configured addresses get a button, the refused one included.
    ASSERT_EQ(dialog().linkRoot->childCount(), 2);
    EXPECT_EQ(dialog().linkRoot->GetChild(0)->gameObject()->name, "example");
    // The unsafe one is listed (as authored) but opens nothing.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Please set link properly!"), 1);
}

TEST_F(ConsentFlowTest, RefusingAnalyticsStopsOutsideEventsForgetsOnceAndShowsTheReopenButton) {
    // Recorded while analytics is still allowed. It must remain in the outbox after the refusal,
    // which stops new events but removes no old ones.
    engine::Services::analytics().NewDesignEvent("before");
    Refuse(Switch::Analytics);
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_FALSE(GDPRMan::HasAnalyticsPermission());
    EXPECT_TRUE(GDPRMan::HasAdPermission());
    // The default of -1 tells a stored refusal (0) from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("GDPR_ANALYTICS", -1), 0);
    EXPECT_TRUE(ReopenShown());
    // Neither of these two calls may reach the outbox: the refusal covers attribution events as
    // well as analytics.
    engine::Services::analytics().NewDesignEvent("after");
    engine::Services::attribution().TrackEvent("abc123");

    // Through the reopen button, refused again: no second forget-device request.
    Press(dialog().disruptiveButton.get());
    ASSERT_TRUE(dialog().isOpen());
    EXPECT_FALSE(dialog().analyticsToggle->isOn()); // the stored choice
    // The switch reads "OFF": the "ON" label on its check graphic is hidden with it.
    EXPECT_FALSE(dialog().analyticsToggle->graphic->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(dialog().adsToggle->graphic->transform()->GetChild(0)->gameObject()->activeSelf());
    // No toggle is pressed this time, since the stored refusal has already switched analytics off;
    // Accept leads straight to the warning.
    Press(dialog().proceedButton.get());
    Press(dialog().paranoiaButton.get());
    // Four attempts leave two entries: the event before the refusal and one forget request. The
    // later events and the second refusal add nothing.
    EXPECT_EQ(Recorded(), (Journal{"analytics.NewDesignEvent", "attribution.GdprForgetMe"}));
    EXPECT_TRUE(ReopenShown());
}

TEST_F(ConsentFlowTest, AcceptingBothHidesTheReopenButtonAndEventsFlowAgain) {
    Refuse(Switch::Analytics);
    ASSERT_TRUE(ReopenShown());
    Press(dialog().disruptiveButton.get());
    Press(dialog().analyticsToggle.get()); // back on
    // With both permissions on there is no warning page, so this one press ends the flow.
    Press(dialog().proceedButton.get());   // "Accept" with both on closes
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_FALSE(ReopenShown());
    EXPECT_TRUE(GDPRMan::HasAnalyticsPermission());
    engine::Services::analytics().NewDesignEvent("later");
    // The outbox keeps its order, and the forget request stays although consent was given again.
    EXPECT_EQ(Recorded(), (Journal{"attribution.GdprForgetMe", "analytics.NewDesignEvent"}));
}

TEST_F(ConsentFlowTest, AdsOffWithAnalyticsOnDoesNotForgetButKeepsTheReopenButton) {
    Refuse(Switch::Ads);
    EXPECT_TRUE(GDPRMan::HasAnalyticsPermission());
    EXPECT_FALSE(GDPRMan::HasAdPermission());
    EXPECT_TRUE(ReopenShown());
    // Forgetting the device depends on analytics alone, so refusing ads records nothing. The
    // reopen button shows when either permission is off.
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ConsentFlowTest, TheChoicesAndTheReopenButtonSurviveARestart) {
    Refuse(Switch::Analytics);
    Restart();
    EXPECT_FALSE(GDPRMan::HasAnalyticsPermission());
    EXPECT_TRUE(GDPRMan::ChoiceConfirmed());
    // This stored mark is what keeps the request to one per installation: the refusal repeated
    // after the restart finds it and sends nothing.
    EXPECT_TRUE(GDPRMan::AdjustForgot());
    EXPECT_TRUE(ReopenShown());
    Refuse(Switch::None); // still off: the installation has been forgotten already
    EXPECT_EQ(Recorded(), (Journal{"attribution.GdprForgetMe"}));
}

TEST_F(ConsentFlowTest, AskedAtStartItOpensOnIntroUntilAChoiceIsMadeAndAcceptingFromThereStoresBoth) {
    // Opens on Intro because no choice is confirmed yet. Once one is, the same call at the end of
    // the test opens on Options.
    GDPRMan::OpenFlow();
    world.Step(FRAME);
    EXPECT_EQ(dialog().page(), Page::Intro);
    EXPECT_TRUE(GDPRMan::isGDPR_flowActive());
    // The main button of Intro accepts both at once, which confirms the choice and ends the active
    // flow.
    Press(dialog().proceedButton.get()); // "Awesome! I support that :)"
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_FALSE(GDPRMan::isGDPR_flowActive());
    EXPECT_TRUE(GDPRMan::ChoiceConfirmed());
    EXPECT_TRUE(GDPRMan::HasAnalyticsPermission() && GDPRMan::HasAdPermission());
    EXPECT_FALSE(ReopenShown());
    GDPRMan::OpenFlow();
    EXPECT_EQ(dialog().page(), Page::Options);
}

TEST_F(ConsentFlowTest, AFreshInstallationHasBothPermissionsOnAndNoReopenButton) {
    EXPECT_TRUE(GDPRMan::HasAnalyticsPermission());
    EXPECT_TRUE(GDPRMan::HasAdPermission());
    EXPECT_FALSE(GDPRMan::ChoiceConfirmed());
    EXPECT_FALSE(ReopenShown());
    // The four keys exist after the first start, before any choice: the module writes its defaults
    // and does not merely assume them.
    for (const char* key : {"GDPR_ANALYTICS", "GDPR_ADS", "GDPR_CHOICE_CONFIRMED", "GDPR_ADJUST_FORGOT"})
        EXPECT_TRUE(engine::Prefs::HasKey(key)) << key;
}

} // namespace
} // namespace sdktest

namespace sdktest {
namespace {

// The program's SDK object: seven modules, each with its colour, counted by the bootstrap.
TEST_F(SdkTest, TheSdkTemplateStartsSevenModulesWithTheirColours) {
    // The types have to be registered and the content path set before InitialLoad, which builds
    // the object from a template.
    engine::RegisterUiTypes();
    engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
    ASSERT_TRUE(TobrinSDK::Tobrin::InitialLoad());
    EXPECT_EQ(TobrinSDK::Tobrin::tobrin()->initialCount, 7.0f);
    std::vector<std::string> colours;
    engine::GameObject* sdk = TobrinSDK::Tobrin::tobrinGo();
    // Walks the direct children in order and picks out the components that implement the module
    // interface, so the list below depends on the order of the modules in the template as well as
    // on their colours.
    for (int i = 0; i < sdk->childCount(); ++i)
        for (const auto& c : sdk->GetChild(i)->components())
            if (auto* module = dynamic_cast<TobrinSDK::ITobrinInitiatable*>(c.get()))
                colours.emplace_back(module->LogColorCode());
    EXPECT_EQ(colours, (std::vector<std::string>{"4B5F81", "29487d", "8CD14F", "f5820d", "9a8ffd", "22AA22", "440088"}));
    EXPECT_NE(GDPRMan::gdprCanvas(), nullptr);
    // The template's own entries leave four settings, counted after disabled and repeated ones
    // have dropped out.
    EXPECT_EQ(TobrinSDK::ABMan::Instance()->allSettings().size(), 4u);
}

} // namespace
} // namespace sdktest
