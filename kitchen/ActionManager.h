// ActionManager: the level's ordered list of actions, started one at a time. Entry 0 (always
// the peel stage) starts with the level; every action ends with exactly one ActionCompleted,
// which starts the next entry at once, inside that call, or completes the level after the
// last one. The driver knows nothing of what an action does.
//
// An entry is scene data: objects to activate (a stage whose components begin when they
// become active, like the peel stage), then operations to call, each an argument-free
// operation of a component named in the ActionMethods table. In a scene file:
//
//   { "type": "ActionManager", "fields": { "actionList": [
//       { "activate": ["peelStage"] },
//       { "calls": [ { "target": "levelScript", "method": "BringPlate" } ] } ] } }
//
// Calls are resolved when the scene loads: a target object none of whose components offers
// the method fails the load with the file, the object and the field named.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kitchen/ActionMethods.h"

#include <cstdint>
#include <string>
#include <vector>

class Actions;

// One operation an entry calls.
struct ActionCall {
    // -- Authored ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> target; // the object whose component offers `method`
    std::string method;

    // -- Bound by Bind -------------------------------------------------------------------------
    engine::Ref<engine::Component> component; // the first component of `target` that offers it
    const ActionMethods::Call* call = nullptr;

    // Finds the operation on the target's components, in their order. False when none offers it.
    bool Bind();
    // Calls the operation; a target destroyed since logs a warning and is skipped.
    void Invoke() const;

    static void Reflect(engine::TypeBuilder<ActionCall>& t);
};

// One entry of the list: every object of `activate`, then every call of `calls`, in order.
struct ActionEntry {
    std::vector<engine::Ref<engine::GameObject>> activate;
    std::vector<ActionCall> calls;

    void Invoke() const;

    static void Reflect(engine::TypeBuilder<ActionEntry>& t);
};

class ActionManager : public engine::Component {
    PP_COMPONENT(ActionManager, engine::Component)

    std::vector<ActionEntry> actionList;  // authored; at least one entry
    std::int32_t currentActionSerial = 0; // index of the running action
    std::vector<std::string> actionsRun;  // the operations called so far, in order (for the run summary)

    // The running action is done: start the next entry, or complete the level after the last.
    // A call after the level's last action has completed is ignored with a warning.
    void ActionCompleted();

    // The level script the list calls (the first Actions among the calls' components), if any.
    Actions* Script() const;

    void Start() override;

    static void Reflect(engine::TypeBuilder<ActionManager>& t);

private:
    void InvokeCurrent();
};
