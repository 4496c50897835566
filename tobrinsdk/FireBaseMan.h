// FireBaseMan: the Firebase module. No Firebase SDK is started on this platform: the module
// reports ready at once (its own IsReady stays unset: readiness is the bootstrap's business).
#pragma once

#include "engine/core/Component.h"
#include "tobrinsdk/ITobrinInitiatable.h"

namespace TobrinSDK {

class FireBaseMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(FireBaseMan, engine::Component)

    bool enableModuleLogs = true;

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return "f5820d"; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { enableModuleLogs = false; }

    static void Reflect(engine::TypeBuilder<FireBaseMan>& t);

private:
    bool isReady_ = false;
};

} // namespace TobrinSDK
