// The Firebase module.
#include "tobrinsdk/FireBaseMan.h"

#include "engine/core/FieldCodec.h"

namespace TobrinSDK {

// Takes part in the start-up sequence without starting any service: InitializeSuperEarly() calls
// the ready callback before it returns and ignores the consent value.
PP_DEFINE_TYPE_NAMED(FireBaseMan, "TobrinSDK.FireBaseMan")

void FireBaseMan::Reflect(engine::TypeBuilder<FireBaseMan>& t) {
    t.Field<&FireBaseMan::enableModuleLogs>("enableModuleLogs");
}

void FireBaseMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
}

} // namespace TobrinSDK
