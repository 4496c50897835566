// MAXMan: the ad mediation module. Its start only reports ready (its own IsReady stays
// unset); the ad unit and test settings are authored for the ad features.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/IDKeeper.h"
#include "tobrinsdk/ITobrinInitiatable.h"
#include "tobrinsdk/LogLevel.h"

namespace TobrinSDK {

class MAXMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(MAXMan, engine::Component)

    LogLevel ActiveLogLevel = LogLevel::All; // authored as its number (0 None ... 3 All)
    bool enableTestUI = true;
    IDKeeper interstitialAdUnit;
    IDKeeper rewardedAdUnit;
    IDKeeper bannerAdUnit;
    bool showMediationDebugger = false;
    bool bannerSafeZone = false;
    engine::Ref<engine::GameObject> adsTestCanvas; // template of the ads test canvas

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "9a8ffd"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { ActiveLogLevel = LogLevel::None; }

    static void Reflect(engine::TypeBuilder<MAXMan>& t);

private:
    bool isReady_ = false;
};

} // namespace TobrinSDK
