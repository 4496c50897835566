// StateStation<T>: a callback-only state holder with a transition table. Set moves along a
// declared transition, runs its callbacks and raises onTransition(previous, new); an undeclared
// one logs "Transition {0} => {1} not defined" and changes nothing.
#pragma once

#include "drav/EnumNames.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

template <class T>
class StateStation {
public:
    using Callback = std::function<void()>;

    engine::Event<T, T> onTransition;

    explicit StateStation(T initial) : _current(initial) {}

    T currentState() const { return _current; }
    void SetCurrentState(T state) { _current = state; }

    void Transition(T fromState, T toState, Callback callback) {
        transitions[fromState][toState].push_back(std::move(callback));
    }

    void Set(T newState) {
        auto from = transitions.find(_current);
        if (from == transitions.end() || !from->second.contains(newState)) {
            engine::Log::Error("Transition {0} => {1} not defined", Name(_current), Name(newState));
            return;
        }
        const T previous = _current;
        _current = newState;
        const std::vector<Callback> callbacks = from->second[newState];
        for (const Callback& c : callbacks)
            if (c) c();
        onTransition.Invoke(previous, newState);
    }

private:
    static std::string Name(T state) {
        if constexpr (DRAV::NamedEnum<T>) return DRAV::EnumName(state);
        else return std::to_string(static_cast<long long>(state));
    }

    T _current;
    std::map<T, std::map<T, std::vector<Callback>>> transitions;
};
