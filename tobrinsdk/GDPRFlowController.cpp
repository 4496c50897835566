// The consent dialog.
#include "tobrinsdk/GDPRFlowController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tobrinsdk/GDPRMan.h"
#include "tobrinsdk/QuickLinkButton.h"

#include <fmt/format.h>

namespace TobrinSDK {

// Runs the consent dialog as a small state machine: currentPage picks a row of PageTable, and the
// row gives both button labels and what each press does. StartFlow and ReturnToFlow go through
// Open, which sets the toggles from the stored permissions, keeps the callback and shows the first
// page. A press goes from Proceed or BeParanoid into Run, which either moves on through SetPage or
// ends in Close. Close hides the card and hands the two permissions to the callback; nothing here
// writes them to the store.
PP_DEFINE_TYPE_NAMED(GDPRFlowController, "TobrinSDK.GDPRFlowController")

void GDPRFlowController::Reflect(engine::TypeBuilder<GDPRFlowController>& t) {
    t.Field<&GDPRFlowController::disruptiveButton>("disruptiveButton")
        .Field<&GDPRFlowController::root>("root")
        .Field<&GDPRFlowController::panelRoot>("panelRoot")
        .Field<&GDPRFlowController::proceedButton>("proceedButton")
        .Field<&GDPRFlowController::paranoiaButton>("paranoiaButton")
        .Field<&GDPRFlowController::analyticsToggle>("analyticsToggle")
        .Field<&GDPRFlowController::adsToggle>("adsToggle")
        .Field<&GDPRFlowController::proceedText>("proceedText")
        .Field<&GDPRFlowController::paranoiaText>("paranoiaText")
        .Field<&GDPRFlowController::linkRoot>("linkRoot")
        .Field<&GDPRFlowController::linkTemplate>("linkTemplate")
        .Field<&GDPRFlowController::introHeader>("introHeader")
        .Field<&GDPRFlowController::introBody>("introBody")
        .Field<&GDPRFlowController::benefitsTitle>("benefitsTitle")
        .Field<&GDPRFlowController::warningBody>("warningBody")
        .Field<&GDPRFlowController::currentGameName>("currentGameName");
}

namespace {

using Page = GDPRFlowController::GDPRpage;
using Step = GDPRFlowController::Step;

// Shared by Intro and Benefits, where the button grants both permissions whatever the toggles
// hold.
constexpr std::string_view SUPPORT = "Awesome! I support that :)";
constexpr float LINK_GAP = 16.0f; // canvas units between two link buttons

// The toggle's check graphic fades by itself; what is drawn on it (its "ON" label) follows here.
void ShowCheckChildren(engine::Toggle* toggle) {
    if (!toggle || !toggle->graphic) return;
    engine::Transform* check = toggle->graphic->transform();
    // Only direct children are switched. The graphic's own object is left alone so that its fade
    // can run.
    for (int i = 0; i < check->childCount(); ++i) check->GetChild(i)->gameObject()->SetActive(toggle->isOn());
}

} // namespace

// The labels are views of string literals, so they stay valid for the whole run. A closing step
// ignores its target, which is why those rows simply name their own page. No row leads back to
// Intro.
const std::array<GDPRFlowController::PageRow, 4>& GDPRFlowController::PageTable() {
    static const std::array<PageRow, 4> table = {{
        {Page::Intro, {SUPPORT, Step::CloseAccepting, Page::Intro}, {"Manage Data Settings", Step::Show, Page::Benefits}},
        {Page::Benefits, {SUPPORT, Step::CloseAccepting, Page::Benefits}, {"Next", Step::Show, Page::Options}},
        {Page::Options, {"Accept", Step::AcceptIfBothOn, Page::Warning}, {"Back", Step::Show, Page::Benefits}},
        {Page::Warning, {"Let me fix my settings", Step::Show, Page::Options}, {"I understand", Step::CloseWithToggles, Page::Warning}},
    }};
    return table;
}

std::string IntroHeaderText(std::string_view name) { return fmt::format("Make {0} better and stay free!", name); }

std::string IntroBodyText(std::string_view name) {
    // Only this first string is parsed as a format. The name and the sentences go in as arguments,
    // so a brace inside one of them is printed as it is.
    return fmt::format(
        "Hey! We hope you're excited to try {0}. {1} {2} {3} {4}", name,
        "Before you get started though, our team wanted to let you know, upon getting your consent we're going to "
        "continue improving our game with your device data.",
        "Specifically, we will be using your device data to optimize your gameplay mechanics, application stability, "
        "and show relevant ads which will give you more in-game currency.",
        "As always, we thank you for playing our game and helping us in anyway possible.",
        "If you're ever interested in sharing your data, you can always adjust your settings at a later time as well.");
}

std::string BenefitsTitleText(std::string_view name) { return fmt::format("How your data makes {0} better!", name); }

std::string WarningBodyText(std::string_view name) {
    return fmt::format("If you don't give us consent to use your data, you will be making our ability to support {0} "
                       "harder, {1}",
                       name, "which may result in negatively affecting the user experience.");
}

void GDPRFlowController::Start() {
    // Open calls Start by hand and the engine calls it as well, so the flag keeps the handlers
    // from being added twice. With two subscriptions one press of Intro's secondary button would
    // run twice, going to Benefits and straight on to Options.
    if (listening_) return;
    listening_ = true;
    if (proceedButton) proceedButton->onClick.Subscribe(this, &GDPRFlowController::Proceed);
    if (paranoiaButton) paranoiaButton->onClick.Subscribe(this, &GDPRFlowController::BeParanoid);
    // The lambda copies the pointer because the loop variable is gone by the time a toggle
    // changes.
    for (engine::Toggle* toggle : {analyticsToggle.get(), adsToggle.get()})
        if (toggle) toggle->onValueChanged.Subscribe([toggle](bool) { ShowCheckChildren(toggle); });
}

void GDPRFlowController::Open(ResultCallback onComplete, GDPRpage first) {
    Start(); // a dialog opened in the frame it was made in has not started yet
    if (analyticsToggle) analyticsToggle->SetIsOnWithoutNotify(GDPRMan::HasAnalyticsPermission());
    if (adsToggle) adsToggle->SetIsOnWithoutNotify(GDPRMan::HasAdPermission());
    // Setting the toggles without notifying skips their onValueChanged handlers, so the labels are
    // brought into line by hand.
    ShowCheckChildren(analyticsToggle.get());
    ShowCheckChildren(adsToggle.get());
    // Opening again before a Close replaces the earlier callback, which is then not called.
    onComplete_analytics_ads = std::move(onComplete);
    // Hidden while the card is up; after the result the module shows it again if a permission is
    // off.
    if (disruptiveButton) disruptiveButton->gameObject()->SetActive(false);
    if (root) root->SetActive(true);
    SetPage(first);
}

void GDPRFlowController::StartFlow(ResultCallback onComplete) {
    engine::Log::Info("first time choice");
    Open(std::move(onComplete), GDPRpage::Intro);
}

// Goes straight to the toggles. From there Back leads to Benefits, so a returning player does not
// see Intro.
void GDPRFlowController::ReturnToFlow(ResultCallback onComplete) { Open(std::move(onComplete), GDPRpage::Options); }

// Hides the card without reporting: unlike Close, it neither calls nor drops a waiting callback.
void GDPRFlowController::Disable() {
    if (root) root->SetActive(false);
    if (disruptiveButton) disruptiveButton->gameObject()->SetActive(false);
}

// A dialog without a root counts as closed.
bool GDPRFlowController::isOpen() const { return root && root->activeSelf(); }

void GDPRFlowController::SetName(const std::string& newGDPRname) {
    currentGameName = newGDPRname;
    if (introHeader) introHeader->text = IntroHeaderText(newGDPRname);
    if (introBody) introBody->text = IntroBodyText(newGDPRname);
    if (benefitsTitle) benefitsTitle->text = BenefitsTitleText(newGDPRname);
    if (warningBody) warningBody->text = WarningBodyText(newGDPRname);
}

void GDPRFlowController::PopulateLinks(const std::vector<std::string>& links) {
    if (!linkRoot || !linkTemplate) return;
    // Each call starts at the top again and leaves earlier copies in place, so fill the list once
    // per dialog.
    float top = 0.0f;
    for (const std::string& link : links) {
        engine::GameObject* copy = engine::Instantiate(linkTemplate.get(), linkRoot.get());
        copy->transform()->SetLocalScale(engine::Vector3(1.0f));
        auto* button = copy->GetComponent<QuickLinkButton>();
        if (!button) button = copy->AddComponent<QuickLinkButton>();
        button->SetLink(link);
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            // Y runs downwards as negative values, and x stays as the template has it. With
            // buttons 40 units high the copies land at 0, -56 and -112. A copy without a
            // RectTransform is not placed and takes up no room.
            rect->SetAnchoredPosition({rect->anchoredPosition().x, -top});
            top += rect->rect().height + LINK_GAP;
        }
    }
}

// Searches by page value and not by position, so the order of the table's rows is free. For a
// value without a row it returns null: SetPage then keeps the old labels and the button handlers
// log an error.
const GDPRFlowController::PageRow* GDPRFlowController::CurrentRow() const {
    for (const PageRow& row : PageTable())
        if (row.page == currentPage) return &row;
    return nullptr;
}

void GDPRFlowController::SetPage(GDPRpage page) {
    currentPage = page;
    if (const PageRow* row = CurrentRow()) {
        if (proceedText) proceedText->text = std::string(row->proceed.label);
        if (paranoiaText) paranoiaText->text = std::string(row->paranoia.label);
    }
    if (!panelRoot) return;
    // The children of panelRoot must stand in the order of GDPRpage, because the child index is
    // compared with the enum value. Options, for instance, activates child 2 and switches the
    // others off; a fifth child would stay off on all four pages.
    for (int i = 0; i < panelRoot->childCount(); ++i)
        panelRoot->GetChild(i)->gameObject()->SetActive(i == static_cast<int>(page));
}

void GDPRFlowController::Proceed() {
    // Run may change currentPage, but the row lives in the static table, so the reference passed
    // on stays valid.
    if (const PageRow* row = CurrentRow())
        Run(row->proceed);
    else
        engine::Log::Error("Unknown case!");
}

void GDPRFlowController::BeParanoid() {
    if (const PageRow* row = CurrentRow())
        Run(row->paranoia);
    else
        engine::Log::Error("Unknown case!");
}

void GDPRFlowController::Run(const ButtonRow& row) {
    // A missing toggle counts as off, so without one the main button on Options leads to Warning
    // and cannot accept.
    const bool analytics = analyticsToggle && analyticsToggle->isOn();
    const bool ads = adsToggle && adsToggle->isOn();
    switch (row.step) {
    case Step::CloseAccepting: Close(true, true); return;
    // Reports the toggles as they stand: analytics on and ads off gives (true, false).
    case Step::CloseWithToggles: Close(analytics, ads); return;
    case Step::AcceptIfBothOn:
        // One toggle off is enough to go to Warning, where the player can turn back or confirm the
        // refusal.
        if (analytics && ads)
            Close(true, true);
        else
            SetPage(row.target);
        return;
    case Step::Show: SetPage(row.target); return;
    }
}

void GDPRFlowController::Close(bool analytics, bool ads) {
    // Hidden before the callback runs; the other way round, a callback that reopens the dialog
    // would have its card hidden again.
    if (root) root->SetActive(false);
    // Taken out first: the callback is used once, even if it opens the dialog again.
    if (auto done = std::exchange(onComplete_analytics_ads, {})) done(analytics, ads);
}

} // namespace TobrinSDK
