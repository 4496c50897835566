// The ad mediation module.
#include "tobrinsdk/MAXMan.h"

#include "engine/core/FieldCodec.h"

namespace TobrinSDK {

// Binds the module's settings to their authored names and reports ready as soon as the bootstrap
// starts it.
PP_DEFINE_TYPE_NAMED(MAXMan, "TobrinSDK.MAXMan")

void MAXMan::Reflect(engine::TypeBuilder<MAXMan>& t) {
    t.Field<&MAXMan::ActiveLogLevel>("ActiveLogLevel")
        .Field<&MAXMan::enableTestUI>("enableTestUI")
        .Field<&MAXMan::interstitialAdUnit>("interstitialAdUnit")
        .Field<&MAXMan::rewardedAdUnit>("rewardedAdUnit")
        .Field<&MAXMan::bannerAdUnit>("bannerAdUnit")
        .Field<&MAXMan::showMediationDebugger>("showMediationDebugger")
        .Field<&MAXMan::bannerSafeZone>("bannerSafeZone")
        .Field<&MAXMan::adsTestCanvas>("adsTestCanvas");
}

// The callback runs before this returns, so the bootstrap must already have listed the module, as
// Tobrin::StartModule does. The consent flag is not used.
void MAXMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
}

} // namespace TobrinSDK
