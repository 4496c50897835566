// The analytics SDK's one-time initialisation.
#include "tobrinsdk/GACore.h"

#include "engine/services/Services.h"

#include <utility>

namespace TobrinSDK {

// Initialises the analytics SDK on the first Init() call and reuses that one instance afterwards.
// The instance is stored only after InitializeSdk() returns, so Instance() is still null during
// that step. The caller's callback then runs before Init() returns.
void GACore::Init(std::function<void()> onInitialized) {
    if (!instance_) {
        auto made = std::make_unique<GACore>();
        made->InitializeSdk();
        instance_ = std::move(made);
    }
    if (!instance_->initialized) {
        if (onInitialized) instance_->onInit.push_back(std::move(onInitialized));
    } else if (onInitialized) {
        onInitialized();
    }
}

void GACore::InitializeSdk() {
    engine::Services::analytics().Initialize();
    for (const auto& callback : std::exchange(onInit, {}))
        if (callback) callback();
    initialized = true;
}

void GACore::ResetForTests() {
    instance_.reset();
    enableModuleLogs = true;
    LogColorCode.clear();
}

} // namespace TobrinSDK
