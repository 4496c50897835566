// AdjustMan: the attribution module. It starts the attribution SDK with the app token in
// force (the test build's when the application identifier is the test build's), sends the
// start event in the test build, and passes the application's pauses and resumes on once it
// is ready.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/IDKeeper.h"
#include "tobrinsdk/ITobrinInitiatable.h"

#include <optional>
#include <string>

namespace TobrinSDK {

class AdjustMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(AdjustMan, engine::Component)

    static constexpr std::string_view TEST_IDENTIFIER = "com.vornhale.zestrel";

    // The app's tokens. Left unauthored, they come from the configuration (AppConfig).
    IDKeeper appToken;
    bool enableModuleLogs = true;

    // The module, once it has started; null before.
    static AdjustMan* Instance() { return instance_.get(); }
    // The application identifier in force is the test build's.
    static bool isTestMode();
    // The Android token of the test tokens in test mode, else of appToken.
    std::string activeAppToken();

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "4B5F81"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { enableModuleLogs = false; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void ResetForTests() { instance_.reset(); }

    static void Reflect(engine::TypeBuilder<AdjustMan>& t);

private:
    // The test tokens, taken from the configuration on first use.
    const IDKeeper& appTokenTest();

    std::optional<IDKeeper> _appTokenTest;
    bool isReady_ = false;

    static inline engine::Ref<AdjustMan> instance_;
};

} // namespace TobrinSDK
