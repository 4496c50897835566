// GACore: the analytics SDK's initialisation, made once per process. Init() initialises the
// SDK on first use and runs its callback once the SDK is initialised. On iOS the SDK asks
// for tracking authorisation first; this platform has no such prompt, so the SDK is
// initialised at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TobrinSDK {

class GACore {
public:
    // The one instance, or null before the first Init.
    static GACore* Instance() { return instance_.get(); }

    // Makes sure the analytics SDK is initialised, then runs `onInitialized` (may be null)
    // once it is: at once when it already is.
    static void Init(std::function<void()> onInitialized);

    // Run once when the SDK has been initialised.
    std::vector<std::function<void()>> onInit;
    bool initialized = false;

    // Set by the analytics module before Init, for the log lines of the tracking prompt
    // (iOS); nothing reads them on this platform.
    static inline bool enableModuleLogs = true;
    static inline std::string LogColorCode;

    static void ResetForTests();

private:
    void InitializeSdk();

    static inline std::unique_ptr<GACore> instance_;
};

} // namespace TobrinSDK
