// GDPRMan: the consent module. It keeps the player's two data-use permissions (analytics,
// ads) and two facts about them as stored settings, makes the consent dialog from its
// template at start-up (named after the product, listing the partner links), opens it on
// request and stores the choice it returns. A choice that leaves a permission off shows the
// dialog's reopen button, for as long as a permission is off (also after a restart). Refusing
// analytics asks the attribution service to forget the device, once per installation.
//
// Stored settings (TobrinSDK bools, stored as int 1/0):
//   "GDPR_ANALYTICS"        analytics permission, initially on (the outbox reads it at every call)
//   "GDPR_ADS"              ads permission, initially on
//   "GDPR_CHOICE_CONFIRMED" the player has completed the dialog once, initially off
//   "GDPR_ADJUST_FORGOT"    the forget-device request has been made, initially off
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/GDPRFlowController.h"
#include "tobrinsdk/HardData.h"
#include "tobrinsdk/ITobrinInitiatable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TobrinSDK {

class GDPRMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(GDPRMan, engine::Component)

    static constexpr std::string_view ANALYTICS_KEY = "GDPR_ANALYTICS";
    static constexpr std::string_view ADS_KEY = "GDPR_ADS";
    static constexpr std::string_view CHOICE_CONFIRMED_KEY = "GDPR_CHOICE_CONFIRMED";
    static constexpr std::string_view ADJUST_FORGOT_KEY = "GDPR_ADJUST_FORGOT";

    engine::Ref<engine::GameObject> gdprTemplate; // authored: the dialog's template
    // Partner addresses for the dialog's list; left empty, they come from the configuration.
    std::vector<std::string> partnerLinks;
    bool enableModuleLogs = true;

    static bool isGDPR_flowActive() { return isGDPR_flowActive_; }
    static GDPRMan* Instance() { return instance_.get(); }
    // Called whenever the dialog opens or closes.
    static inline std::function<void()> onGDPR_FlowEnableDisable;
    // The dialog, once the module has started.
    static GDPRFlowController* gdprCanvas() { return gdprCanvas_.get(); }

    static bool HasAnalyticsPermission();
    static bool HasAdPermission();
    static bool IsPermissionPending() { return !HasAnalyticsPermission() || !HasAdPermission(); }
    static bool ChoiceConfirmed();
    static bool AdjustForgot();

    // Opens the dialog on its Options page; a warning and nothing else before the module started.
    static void RequestGDPRFlow();

    // The first-time entry (page Intro) while no choice has been confirmed, else as
    // RequestGDPRFlow: what a developer's "ask at start" opens.
    static void OpenFlow();

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "440088"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { enableModuleLogs = false; }

    // The dialog's result: stores the choice, forgets the device on the first refusal of
    // analytics, shows or hides the reopen button.
    void OnGDPRFlowResult(bool analytics, bool ads);

    // Back to a fresh installation's choices (both permissions on, nothing confirmed or
    // forgotten), written to the store; the reopen button goes. The test menu's reset.
    static void ForgetChoices();

    // Tests only: no module, no dialog, the settings read again from the store on next use.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<GDPRMan>& t);

private:
    struct Settings {
        // Out of line: clang does not take the default member initialisers of a nested class as
        // known while the enclosing class (which holds an optional of it) is being defined.
        Settings();
        HardData<bool> analyticsState;
        HardData<bool> adsState;
        HardData<bool> choiceConfirmed;
        HardData<bool> adjustForgot;
    };
    // Made on first use, so the stored values are read after the store is open.
    static Settings& settings();

    void MakeDialog();
    GDPRFlowController::ResultCallback ResultHandler();
    void ShowReopenButton();
    void Say(std::string_view text) const;
    static void FlowActive(bool active);

    bool isReady_ = false;

    static inline bool isGDPR_flowActive_ = false;
    static inline engine::Ref<GDPRMan> instance_;
    static inline engine::Ref<GDPRFlowController> gdprCanvas_;
    static inline std::optional<Settings> settings_;
};

} // namespace TobrinSDK
