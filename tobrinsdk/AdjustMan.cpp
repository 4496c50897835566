// The attribution module.
#include "tobrinsdk/AdjustMan.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/services/Services.h"
#include "tobrinsdk/AppConfig.h"

namespace TobrinSDK {

// Starts the attribution SDK with the token that fits the running build and forwards pauses and
// resumes to it. Awake() fills a missing app token from AppConfig, so the configuration must be
// installed before it, and Awake() must run before InitializeSuperEarly() reads the token.
PP_DEFINE_TYPE_NAMED(AdjustMan, "TobrinSDK.AdjustMan")

void AdjustMan::Reflect(engine::TypeBuilder<AdjustMan>& t) {
    t.Field<&AdjustMan::appToken>("appToken")
        .Field<&AdjustMan::enableModuleLogs>("enableModuleLogs");
}

bool AdjustMan::isTestMode() {
    return engine::Application::identifier() == TEST_IDENTIFIER;
}

const IDKeeper& AdjustMan::appTokenTest() {
    // Copied once and then kept, so a configuration installed after the first use does not change
    // the test tokens.
    if (!_appTokenTest) _appTokenTest = AppConfig::Current().testAppToken;
    return *_appTokenTest;
}

std::string AdjustMan::activeAppToken() {
    return isTestMode() ? appTokenTest().id() : appToken.id();
}

void AdjustMan::Awake() {
    // Tokens are deployment settings: the template normally leaves them to the configuration.
    if (!appToken.isValid()) appToken = AppConfig::Current().appToken;
}

void AdjustMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    engine::AttributionConfig config;
    config.appToken = activeAppToken();
    config.environment = "production";
    config.allowSuppressLogLevel = false;
    config.logLevel = "info";
    config.sendInBackground = false;
    config.eventBufferingEnabled = false;
    config.launchDeferredDeeplink = true;
    config.delayStart = 0.0;
    engine::Services::attribution().Start(config);
    // The event follows Start() because it is sent through the service started there.
    if (isTestMode())
        engine::Services::attribution().TrackEvent(AppConfig::Current().startEventToken.id());

    instance_ = this;
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
    isReady_ = true;
}

void AdjustMan::OnApplicationPause(bool paused) {
    // Pauses and resumes that arrive before the module is ready are dropped, not queued for later.
    if (!isReady_) return;
    if (paused)
        engine::Services::attribution().OnPause();
    else
        engine::Services::attribution().OnResume();
}

} // namespace TobrinSDK
