// The analytics module.
#include "tobrinsdk/GameAnalyticsMan.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/services/Services.h"
#include "tobrinsdk/Centralizer.h"
#include "tobrinsdk/GACore.h"
#include "tobrinsdk/StringDebug.h"

#include <fmt/format.h>

namespace TobrinSDK {

// Brings up the analytics SDK in two steps and can send test events. InitializeSuperEarly makes
// the scene object and schedules InitializeCore, which passes the log settings to GACore and
// starts it. GACore's answer sets isReady_, and the routine begun in Start waits for that before
// sending.
PP_DEFINE_TYPE_NAMED(GameAnalyticsMan, "TobrinSDK.GameAnalyticsMan")

void GameAnalyticsMan::Reflect(engine::TypeBuilder<GameAnalyticsMan>& t) {
    t.Field<&GameAnalyticsMan::enableModuleLogs>("enableModuleLogs")
        .Field<&GameAnalyticsMan::templateReference>("templateReference")
        .Field<&GameAnalyticsMan::enableTestAnalytics>("enableTestAnalytics");
}

void GameAnalyticsMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    if (const engine::GameObject* sdkObject = templateReference.get())
        engine::Instantiate(sdkObject);
    // Tied to this module: the act is dropped if the module is destroyed before it is due.
    Centralizer::Add_DelayedMonoAct(
        this, [this, onModuleReadyToUse] { InitializeCore(onModuleReadyToUse); }, INIT_DELAY,
        false);
}

void GameAnalyticsMan::InitializeCore(const ReadyCallback& onModuleReadyToUse) {
    // Copied once, before Init; a later ForceDisableLogs changes only this module's own flag.
    GACore::enableModuleLogs = enableModuleLogs;
    GACore::LogColorCode = std::string(LogColorCode());
    // On iOS the SDK answers after the tracking prompt, when the module may be gone.
    GACore::Init([self = engine::Ref<GameAnalyticsMan>(this), onModuleReadyToUse] {
        GameAnalyticsMan* module = self.get();
        if (!module) return;
        if (onModuleReadyToUse) onModuleReadyToUse(*module);
        module->isReady_ = true;
    });
}

void GameAnalyticsMan::Start() {
    StartRoutine(SendTestEvents());
}

engine::Routine GameAnalyticsMan::SendTestEvents() {
    int count = 0;
    co_await engine::NextFrame();
    // Checked again after each wait. Once it is found off the routine ends, and switching it back
    // on does not restart it.
    while (enableTestAnalytics) {
        if (!isReady_) {
            co_await engine::NextFrame();
            continue;
        }
        engine::Services::analytics().NewDesignEvent(
            fmt::format("testevent:timepassed:{0}", count));
        // Matches TEST_EVENT_INTERVAL, so the number approximates seconds since the first event:
        // 0, 2, 4. Change both together.
        count += 2;
        if (enableModuleLogs) StringDebug::Log("GA log sent", LogColorCode());
        co_await engine::WaitForSeconds(TEST_EVENT_INTERVAL);
    }
}

} // namespace TobrinSDK
