// The consent module.
#include "tobrinsdk/GDPRMan.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "tobrinsdk/AppConfig.h"
#include "tobrinsdk/StringDebug.h"

namespace TobrinSDK {

// Connects the consent dialog with the stored permissions. At start-up InitializeSuperEarly loads
// the settings, makes a hidden dialog and shows the reopen button if a confirmed choice left
// something off. OpenFlow and RequestGDPRFlow open the dialog with a handler leading to
// OnGDPRFlowResult, which stores the choice and announces the end of the flow. Instance, dialog,
// settings and open flag are static, so callers need no module at hand.
PP_DEFINE_TYPE_NAMED(GDPRMan, "TobrinSDK.GDPRMan")

void GDPRMan::Reflect(engine::TypeBuilder<GDPRMan>& t) {
    t.Field<&GDPRMan::gdprTemplate>("gdprTemplate")
        .Field<&GDPRMan::partnerLinks>("partnerLinks")
        .Field<&GDPRMan::enableModuleLogs>("enableModuleLogs");
}

// ForgetChoices writes these same four defaults, so change both together.
GDPRMan::Settings::Settings()
    : analyticsState{std::string(ANALYTICS_KEY), true},
      adsState{std::string(ADS_KEY), true},
      choiceConfirmed{std::string(CHOICE_CONFIRMED_KEY), false},
      adjustForgot{std::string(ADJUST_FORGOT_KEY), false} {}

GDPRMan::Settings& GDPRMan::settings() {
    if (!settings_) settings_.emplace();
    return *settings_;
}

bool GDPRMan::HasAnalyticsPermission() { return settings().analyticsState; }
bool GDPRMan::HasAdPermission() { return settings().adsState; }
bool GDPRMan::ChoiceConfirmed() { return settings().choiceConfirmed; }
bool GDPRMan::AdjustForgot() { return settings().adjustForgot; }

void GDPRMan::Say(std::string_view text) const {
    if (enableModuleLogs) StringDebug::Log(text, LogColorCode());
}

void GDPRMan::FlowActive(bool active) {
    // Set before the listener is called: it gets no argument and has to read the new state from
    // isGDPR_flowActive.
    isGDPR_flowActive_ = active;
    if (onGDPR_FlowEnableDisable) onGDPR_FlowEnableDisable();
}

void GDPRMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    instance_ = this;
    settings(); // the permissions exist in the store from start-up on
    MakeDialog();
    // A permission left off by an earlier run keeps its way back into the dialog.
    if (ChoiceConfirmed() && IsPermissionPending()) ShowReopenButton();
    // Runs before isReady_ is set, so the callback cannot rely on IsReady yet.
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
    isReady_ = true;
}

void GDPRMan::MakeDialog() {
    if (!gdprTemplate) {
        engine::Log::Warning("GDPRMan has no dialog template: the consent dialog cannot open");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(gdprTemplate.get(), transform());
    auto* dialog = copy->GetComponentInChildren<GDPRFlowController>(true);
    if (!dialog) {
        engine::Log::Warning("The consent dialog template has no TobrinSDK.GDPRFlowController");
        return;
    }
    // Until this is set, requests to open the dialog end in a warning.
    gdprCanvas_ = dialog;
    dialog->SetName(AppConfig::Current().productName);
    dialog->PopulateLinks(partnerLinks.empty() ? AppConfig::Current().partnerLinks : partnerLinks);
    dialog->Disable();
}

void GDPRMan::RequestGDPRFlow() {
    GDPRFlowController* dialog = gdprCanvas();
    GDPRMan* module = Instance();
    if (!dialog || !module) {
        engine::Log::Warning("The consent dialog was asked for before the consent module started");
        return;
    }
    dialog->ReturnToFlow(module->ResultHandler());
    // Announced after opening, so a listener already finds the card shown.
    FlowActive(true);
}

GDPRFlowController::ResultCallback GDPRMan::ResultHandler() {
    // The dialog keeps this handler while it is open. The Ref lets a result that arrives after the
    // module is destroyed be dropped.
    return [ref = engine::Ref<GDPRMan>(this)](bool analytics, bool ads) {
        if (GDPRMan* m = ref.get()) m->OnGDPRFlowResult(analytics, ads);
    };
}

void GDPRMan::OpenFlow() {
    GDPRFlowController* dialog = gdprCanvas();
    GDPRMan* module = Instance();
    // A missing dialog or module also goes this way, so that RequestGDPRFlow gives the warning.
    if (!dialog || !module || ChoiceConfirmed()) return RequestGDPRFlow();
    dialog->StartFlow(module->ResultHandler());
    FlowActive(true);
}

void GDPRMan::OnGDPRFlowResult(bool analytics, bool ads) {
    Settings& s = settings();
    s.choiceConfirmed.SetValue(true);
    s.analyticsState.SetValue(analytics);
    s.adsState.SetValue(ads);
    // The stored flag limits this to one request: refusing, allowing and refusing again does not
    // send a second.
    if (!analytics && !s.adjustForgot.value()) {
        engine::Services::attribution().GdprForgetMe();
        s.adjustForgot.SetValue(true);
        Say("Attribution asked to forget this device");
    }
    isReady_ = true;
    // Reads the values just stored, so it must follow the writes. A result of (true, false) shows
    // the button, (true, true) hides it.
    if (IsPermissionPending())
        ShowReopenButton();
    else if (GDPRFlowController* dialog = gdprCanvas(); dialog && dialog->disruptiveButton)
        dialog->disruptiveButton->gameObject()->SetActive(false);
    // Comes last so that listeners see the stored choice and the final button state.
    FlowActive(false);
}

void GDPRMan::ShowReopenButton() {
    GDPRFlowController* dialog = gdprCanvas();
    if (!dialog || !dialog->disruptiveButton) return;
    engine::Button* reopen = dialog->disruptiveButton.get();
    reopen->gameObject()->SetActive(true);
    // This runs at start-up and after results, so old handlers are cleared first; otherwise one
    // press would request the dialog several times.
    reopen->onClick.Clear();
    reopen->onClick.Subscribe([] { RequestGDPRFlow(); });
}

void GDPRMan::ForgetChoices() {
    Settings& s = settings();
    s.analyticsState.SetValue(true);
    s.adsState.SetValue(true);
    s.choiceConfirmed.SetValue(false);
    // With this cleared, the next refusal of analytics sends the forget request again.
    s.adjustForgot.SetValue(false);
    if (GDPRFlowController* dialog = gdprCanvas(); dialog && dialog->disruptiveButton)
        dialog->disruptiveButton->gameObject()->SetActive(false);
}

void GDPRMan::ResetForTests() {
    instance_.reset();
    gdprCanvas_.reset();
    // Drops only the copy in memory; the stored values remain.
    settings_.reset();
    isGDPR_flowActive_ = false;
    onGDPR_FlowEnableDisable = nullptr;
}

} // namespace TobrinSDK
