// GameAnalyticsMan: the analytics module. It makes the analytics SDK's scene object from its
// template, and a tenth of a second later initialises the SDK through GACore and reports
// ready. With enableTestAnalytics it sends a design event every two seconds once ready.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/ITobrinInitiatable.h"

namespace TobrinSDK {

class GameAnalyticsMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(GameAnalyticsMan, engine::Component)

    static constexpr float INIT_DELAY = 0.1f;          // seconds of game time
    static constexpr float TEST_EVENT_INTERVAL = 2.0f; // seconds of game time

    bool enableModuleLogs = true;
    // The analytics SDK's own scene object; may be unset (then nothing is made).
    engine::Ref<engine::GameObject> templateReference;
    bool enableTestAnalytics = false;

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "8CD14F"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { enableModuleLogs = false; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<GameAnalyticsMan>& t);

private:
    void InitializeCore(const ReadyCallback& onModuleReadyToUse);
    engine::Routine SendTestEvents();

    bool isReady_ = false;
};

} // namespace TobrinSDK
