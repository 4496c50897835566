// DRAV::IStateMateAccess<T>: the view of a state machine that other components may hold: the
// current state and the registration of callbacks, but no way to switch.
#pragma once

#include <functional>

namespace DRAV {

template <class T>
class IStateMateAccess {
public:
    using Callback = std::function<void()>;

    virtual ~IStateMateAccess() = default;
    virtual T CurrentState() const = 0;
    virtual void AddStateEntryCallback(T toState, Callback onEntry) = 0;
    virtual void AddStateExitCallback(T fromState, Callback onExit) = 0;
    virtual void AddTranstionCallback(T state, T toState, Callback onTransition) = 0;
};

} // namespace DRAV
