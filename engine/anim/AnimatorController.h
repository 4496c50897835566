// AnimatorController: the states, parameters and transitions an Animator runs, authored as a
// content file (content/anims/<name>.controller.json) and shared between animators. Each
// animator keeps its own parameter values and current state.
//
//   {
//     "parameters": { "hover1": false, "PROGRESS": 0.0, "go": "trigger" },
//     "entry": "Idle",
//     "states": [
//       { "name": "Idle", "clip": "anims/knife_idle.json",
//         "transitions": [ { "to": "Hover", "conditions": [ { "parameter": "hover1" } ] } ] },
//       { "name": "Hover", "clip": "anims/knife_hover.json", "speed": 2,
//         "transitions": [ { "to": "Idle",
//                            "conditions": [ { "parameter": "hover1", "mode": "ifNot" } ] } ] },
//       { "name": "Cut", "clip": "anims/knife_cut.json", "timeParameter": "PROGRESS" },
//       { "name": "Pop", "clip": "anims/star_pop.json",
//         "transitions": [ { "to": "Idle", "exitTime": 1 } ] }
//     ],
//     "anyState": [ { "to": "Pop", "conditions": [ { "parameter": "go" } ] } ]
//   }
//
// "parameters": name -> default value; true/false makes a bool, a number a float, "trigger" a
// trigger (default unset). "entry": the state an animator starts in (default: the first).
// A state: "name" (unique), "clip" (a clip path, or absent for a state that moves nothing),
// "speed" (multiplies time, default 1), "timeParameter" (a float parameter whose value, 0..1,
// gives the clip's normalised time instead of the time spent in the state), "transitions".
// A transition: "to" (a state name), "conditions" (all must hold), "exitTime" (normalised
// time of the state from which the transition may fire; absent: any time). A transition
// needs a condition or an exit time. A condition: "parameter", "mode" ("if": the bool is true
// or the trigger set, the default; "ifNot": the bool is false; "greater" / "less": the float
// against "threshold"). "anyState": transitions checked from every state before the current
// state's own (without an exit time); they never re-enter the state that is current.
// A fault names the file and the field.
#pragma once

#include "engine/core/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Bool, Float, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less };

// "bool", "float" or "trigger".
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f; // bools and triggers as 0 or 1
};

struct AnimatorCondition {
    // -- Authored --
    std::string parameter;
    std::string mode = "if";
    float threshold = 0.0f;

    // -- Resolved at load --
    int parameterIndex = -1;
    AnimatorConditionMode op = AnimatorConditionMode::If;

    static void Reflect(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorTransition {
    // -- Authored --
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f; // negative: no exit time

    // -- Resolved at load --
    int target = -1; // index into the controller's states

    bool hasExitTime() const { return exitTime >= 0.0f; }

    static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

struct AnimatorState {
    // -- Authored --
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    std::string timeParameter;
    std::vector<AnimatorTransition> transitions;

    // -- Resolved at load --
    int timeParameterIndex = -1; // the scrubbing float parameter, or -1: plays in time

    static void Reflect(TypeBuilder<AnimatorState>& t);
};

class AnimatorController {
public:
    // The path the controller was loaded from (for messages), or the label given to FromJson.
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::string entry;
    int entryState = 0; // resolved from `entry`

    // Index of the parameter / state with this name, or -1.
    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;

    // Parses a controller document; `label` names it in messages. Clips load through Assets.
    // Null with `error` on a fault.
    static std::shared_ptr<AnimatorController>
    FromJson(const Json& document, const std::string& label, std::string& error);

    static void Reflect(TypeBuilder<AnimatorController>& t);
};

} // namespace engine
