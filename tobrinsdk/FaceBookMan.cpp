// The social SDK module.
#include "tobrinsdk/FaceBookMan.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/services/Services.h"
#include "tobrinsdk/StringDebug.h"

namespace TobrinSDK {

// Brings up the social SDK, activates the app and reports ready, either at once or from the SDK's
// completion callback. Separately, Start() launches a routine that sends test events while
// enableTestAnalytics is set and the SDK is initialised.
PP_DEFINE_TYPE_NAMED(FaceBookMan, "TobrinSDK.FaceBookMan")

void FaceBookMan::Reflect(engine::TypeBuilder<FaceBookMan>& t) {
    t.Field<&FaceBookMan::enableModuleLogs>("enableModuleLogs")
        .Field<&FaceBookMan::enableTestAnalytics>("enableTestAnalytics");
}

void FaceBookMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    engine::SocialService& social = engine::Services::social();
    if (social.IsInitialized()) {
        ActivateAndReport(onModuleReadyToUse);
        return;
    }
    // The completion may come later, from the SDK: by then the module may be gone.
    social.Init([self = engine::Ref<FaceBookMan>(this), onModuleReadyToUse] {
        if (FaceBookMan* module = self.get()) module->ActivateAndReport(onModuleReadyToUse);
    });
}

void FaceBookMan::ActivateAndReport(const ReadyCallback& onModuleReadyToUse) {
    engine::Services::social().ActivateApp();
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
    isReady_ = true;
}

void FaceBookMan::Start() {
    StartRoutine(SendTestEvents());
}

engine::Routine FaceBookMan::SendTestEvents() {
    int count = 0;
    // The flag is read again on each round, so clearing it ends the routine, and setting it later
    // does not restart it from here.
    while (enableTestAnalytics) {
        if (engine::Services::social().IsInitialized()) {
            engine::Services::social().LogAppEvent("time_passed", {{"TP", count}});
            if (enableModuleLogs) StringDebug::Log("FB log sent", LogColorCode());
            // Grows by the 2 seconds of the interval, and only when an event is sent: the events
            // carry 0, 2, 4, and rounds spent waiting for the SDK add nothing.
            count += 2;
        }
        co_await engine::WaitForSeconds(TEST_EVENT_INTERVAL);
    }
}

} // namespace TobrinSDK
