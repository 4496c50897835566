// DRAV::StateMate<T>: the generic state machine of screen states. Each state owns a
// SwitchBoard: the scene objects that are active exactly while the machine is in that state,
// the transitions allowed out of it and callbacks on entry and exit. A switch first switches
// the objects (every other board's objects off, in board order, then the new state's on), then
// runs the exit callbacks of the state left, the transition's callbacks, the optional log line
// "Switching from {0} to {1}" and the entry callbacks of the new state.
//
// One design for every state type: enumerations named through DRAV::EnumInfo show their
// names in messages and can load a board for every value at construction.
// Main thread only.
#pragma once

#include "shell/IStateMateAccess.h"

#include "drav/EnumNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace DRAV {

template <class T>
class StateMate final : public IStateMateAccess<T> {
public:
    using Callback = typename IStateMateAccess<T>::Callback;
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    struct TransitionData {
        T fromState{};
        T toState{};
        std::vector<Callback> onTransition;
    };

    struct SwitchBoard {
        ObjectList activeList;
        std::vector<std::pair<T, TransitionData>> transitions; // insertion order
        std::vector<Callback> onEntry;
        std::vector<Callback> onExit;

        TransitionData* Find(T to) {
            for (auto& [state, data] : transitions)
                if (state == to) return &data;
            return nullptr;
        }
    };

    static constexpr bool ModuleLog = false;

    bool logStateSwitches = false;

    StateMate(T initial, bool enableDefinedTransitionOnly, bool loadEmpties)
        : _current(initial), onlyDefined_(enableDefinedTransitionOnly) {
        if constexpr (NamedEnum<T>) {
            if (loadEmpties)
                for (const auto& e : EnumInfo<T>::values) AddEmptyState(e.value);
        }
    }

    bool IsOnlyDefinedTransitionsAllowed() const { return onlyDefined_; }
    void SetOnlyDefinedTransitionsAllowed(bool value) { onlyDefined_ = value; }

    T CurrentState() const override { return _current; }

    // A second board for one state is the caller's error: logged, the first board kept.
    void AddEmptyState(T state) {
        if (Board(state)) {
            engine::Log::Error("{0} state already exists", Name(state));
            return;
        }
        switchBoardDictionary.emplace_back(Key(state), SwitchBoard{});
    }

    void AddStateWithEnableList(T state, const ObjectList& activeList) {
        if (!Board(state)) switchBoardDictionary.emplace_back(Key(state), SwitchBoard{});
        ObjectList& list = Board(state)->activeList;
        list.insert(list.end(), activeList.begin(), activeList.end());
    }

    void AddTransition(T state, T toState, Callback onTransition = {}) {
        SwitchBoard* board = Board(state);
        if (!board) {
            engine::Log::Error("{0} state dont exist", Name(state));
            return;
        }
        if (board->Find(toState)) {
            engine::Log::Error("Transition Already Exists {0}=>{1}", Name(state), Name(toState));
            return;
        }
        TransitionData data{state, toState, {}};
        if (onTransition) data.onTransition.push_back(std::move(onTransition));
        board->transitions.emplace_back(toState, std::move(data));
    }

    void AddStateEntryCallback(T toState, Callback onEntry) override {
        if (SwitchBoard* board = BoardOrLog(toState)) board->onEntry.push_back(std::move(onEntry));
    }
    void AddStateExitCallback(T fromState, Callback onExit) override {
        if (SwitchBoard* board = BoardOrLog(fromState)) board->onExit.push_back(std::move(onExit));
    }
    void AddTranstionCallback(T state, T toState, Callback onTransition) override {
        SwitchBoard* board = BoardOrLog(state);
        if (!board) return;
        TransitionData* t = board->Find(toState);
        if (!t) {
            engine::Log::Error("Transition doesnt Exists {0}=>{1}", Name(state), Name(toState));
            return;
        }
        t->onTransition.push_back(std::move(onTransition));
    }

    void SetInitialSwitches() {
        EnableCurrentObjectsOnly(Key(_current));
        if (SwitchBoard* board = BoardOrLog(_current)) Run(board->onEntry);
    }

    // False, with nothing changed, when the switch is refused (undeclared while only declared
    // switches are allowed, or a state without a board).
    bool SwitchState(T toState) {
        SwitchBoard* from = BoardOrLog(_current);
        SwitchBoard* to = BoardOrLog(toState);
        if (!from || !to) return false;
        TransitionData* t = from->Find(toState);
        if (onlyDefined_ && !t) return false;
        // Copies: a callback may register more callbacks on these boards while they run.
        const std::vector<Callback> exits = from->onExit;
        const std::vector<Callback> transition = t ? t->onTransition : std::vector<Callback>{};
        const T previous = _current;
        _current = toState;
        EnableCurrentObjectsOnly(Key(toState));
        Run(exits);
        Run(transition);
        if (logStateSwitches) engine::Log::Info("Switching from {0} to {1}", Name(previous), Name(toState));
        Run(std::vector<Callback>(to->onEntry));
        return true;
    }

    void EnableCurrentObjectsOnly(std::int32_t to_index) {
        for (auto& [key, board] : switchBoardDictionary)
            if (key != to_index) SetActive(board.activeList, false);
        for (auto& [key, board] : switchBoardDictionary)
            if (key == to_index) SetActive(board.activeList, true);
    }

    const SwitchBoard* FindBoard(T state) const {
        for (const auto& [key, board] : switchBoardDictionary)
            if (key == Key(state)) return &board;
        return nullptr;
    }

private:
    static std::int32_t Key(T state) { return static_cast<std::int32_t>(state); }
    static std::string Name(T state) {
        if constexpr (NamedEnum<T>) return EnumName(state);
        else return std::to_string(Key(state));
    }
    static void SetActive(const ObjectList& list, bool active) {
        for (const auto& object : list)
            if (engine::GameObject* go = object.get()) go->SetActive(active);
    }
    static void Run(const std::vector<Callback>& callbacks) {
        for (const Callback& c : callbacks)
            if (c) c();
    }

    SwitchBoard* Board(T state) {
        for (auto& [key, board] : switchBoardDictionary)
            if (key == Key(state)) return &board;
        return nullptr;
    }
    SwitchBoard* BoardOrLog(T state) {
        SwitchBoard* board = Board(state);
        if (!board) engine::Log::Error("{0} state dont exist", Name(state));
        return board;
    }

    T _current;
    bool onlyDefined_;
    // Keyed by the state's integer value, in insertion order.
    std::vector<std::pair<std::int32_t, SwitchBoard>> switchBoardDictionary;
};

} // namespace DRAV
