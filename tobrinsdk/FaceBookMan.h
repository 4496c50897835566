// FaceBookMan: the social SDK module. It initialises the social SDK when needed, activates
// the app and then reports ready; with enableTestAnalytics it sends a "time_passed" event
// every two seconds.
#pragma once

#include "engine/core/Component.h"
#include "tobrinsdk/ITobrinInitiatable.h"

namespace TobrinSDK {

class FaceBookMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(FaceBookMan, engine::Component)

    static constexpr float TEST_EVENT_INTERVAL = 2.0f; // seconds of game time

    bool enableModuleLogs = true;
    bool enableTestAnalytics = false;

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "29487d"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { enableModuleLogs = false; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<FaceBookMan>& t);

private:
    void ActivateAndReport(const ReadyCallback& onModuleReadyToUse);
    engine::Routine SendTestEvents();

    bool isReady_ = false;
};

} // namespace TobrinSDK
