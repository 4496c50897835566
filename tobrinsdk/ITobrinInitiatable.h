// ITobrinInitiatable: what the bootstrap (Tobrin) asks of a module of the SDK layer. A module
// is a component on a child of the SDK object that also implements this interface.
#pragma once

#include <functional>
#include <string_view>

namespace TobrinSDK {

class ITobrinInitiatable {
public:
    // Called by the module once, when it is ready (possibly inside InitializeSuperEarly).
    using ReadyCallback = std::function<void(ITobrinInitiatable& module)>;

    virtual ~ITobrinInitiatable() = default;

    // Starts the module. Called once by the bootstrap, after the module's Awake and before
    // its Start; an exception is logged by the bootstrap and the module stops counting.
    virtual void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) = 0;
    // Six hexadecimal digits: the colour of the module's log lines.
    virtual std::string_view LogColorCode() const = 0;
    virtual bool IsReady() const = 0;
    virtual void SetIsReady(bool value) = 0;
    // Silences the module's own logs for good.
    virtual void ForceDisableLogs() = 0;

protected:
    ITobrinInitiatable() = default;
    ITobrinInitiatable(const ITobrinInitiatable&) = default;
    ITobrinInitiatable& operator=(const ITobrinInitiatable&) = default;
};

} // namespace TobrinSDK
