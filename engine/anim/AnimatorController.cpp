/*
 * Reads an animator controller document into a state machine whose name references are replaced by
 * indices. FromJson takes the parameters by hand, lets reflection fill the states and transitions,
 * then Resolve looks up each name and stops at the first fault. Everything must be read before
 * resolving, since a transition may point at a state further down the file. The indices are
 * positions in the controller's vectors, so those must not be reordered or shrunk afterwards.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AssetFile.h"
#include "engine/core/FieldCodec.h"

#include <fmt/format.h>

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

namespace {

struct ModeName {
    const char* name;
    AnimatorConditionMode op;
};
constexpr ModeName MODES[] = {{"if", AnimatorConditionMode::If},
                              {"ifNot", AnimatorConditionMode::IfNot},
                              {"greater", AnimatorConditionMode::Greater},
                              {"less", AnimatorConditionMode::Less}};

// A trigger fits "if" but not "ifNot", and a float can only be compared, so "greater" on a bool is
// refused at load.
bool ModeFits(AnimatorConditionMode op, AnimatorParameterType type) {
    switch (op) {
    case AnimatorConditionMode::If:
        return type != AnimatorParameterType::Float;
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float;
    }
    return false;
}

// ============================================================================================
// Reading and resolving names
// ============================================================================================

void ReadParameters(const Json& object, std::vector<AnimatorParameter>& out, ReadContext& ctx) {
    FieldScope scope(ctx, "parameters");
    if (!object.is_object())
        ctx.Fail("expected an object of parameter names and default values, got " +
                 DescribeJson(object));
    for (const auto& [name, value] : object.items()) {
        FieldScope parameterScope(ctx, name);
        if (name.empty()) ctx.Fail("a parameter needs a name");
        // The kind of JSON value decides the type: true gives a bool holding 1, 0.5 a float, the
        // string "trigger" a trigger. The boolean branch does not set p.type and so relies on bool
        // being the default. The position in the list becomes the parameter's index.
        AnimatorParameter p{name};
        if (value.is_boolean()) {
            p.defaultValue = value.get<bool>() ? 1.0f : 0.0f;
        } else if (value.is_number()) {
            p.type = AnimatorParameterType::Float;
            p.defaultValue = value.get<float>();
        } else if (value == "trigger") {
            p.type = AnimatorParameterType::Trigger;
        } else {
            ctx.Fail("expected true, false, a number or \"trigger\", got " + DescribeJson(value));
        }
        out.push_back(std::move(p));
    }
}

int RequireParameter(const AnimatorController& controller, const std::string& name,
                     ReadContext& ctx) {
    const int index = controller.FindParameter(name);
    if (index < 0) ctx.Fail(fmt::format("no parameter \"{}\" in this controller", name));
    return index;
}

void ResolveCondition(AnimatorCondition& c, const AnimatorController& controller,
                      ReadContext& ctx) {
    {
        // The block ends the "parameter" scope, so a fault found further down is reported under
        // "mode" alone.
        FieldScope scope(ctx, "parameter");
        c.parameterIndex = RequireParameter(controller, c.parameter, ctx);
    }
    FieldScope scope(ctx, "mode");
    const ModeName* mode = nullptr;
    for (const ModeName& m : MODES)
        if (c.mode == m.name) mode = &m;
    if (!mode)
        ctx.Fail(fmt::format("unknown mode \"{}\"; expected if, ifNot, greater or less", c.mode));
    // Relies on Fail not returning, since mode would still be null here.
    c.op = mode->op;
    const AnimatorParameterType type = controller.parameters[std::size_t(c.parameterIndex)].type;
    if (!ModeFits(c.op, type))
        ctx.Fail(fmt::format("mode \"{}\" does not apply to the {} parameter \"{}\"", c.mode,
                             AnimatorParameterTypeName(type), c.parameter));
}

void ResolveTransition(AnimatorTransition& t, const AnimatorController& controller,
                       bool fromAnyState, ReadContext& ctx) {
    {
        FieldScope scope(ctx, "to");
        t.target = controller.FindState(t.to);
        if (t.target < 0) ctx.Fail(fmt::format("no state \"{}\" in this controller", t.to));
    }
    for (std::size_t i = 0; i < t.conditions.size(); ++i) {
        FieldScope listScope(ctx, "conditions");
        FieldScope itemScope(ctx, fmt::format("[{}]", i));
        ResolveCondition(t.conditions[i], controller, ctx);
    }
    // Together with the test below, this means an any-state transition must have at least one
    // condition.
    if (fromAnyState && t.hasExitTime()) {
        FieldScope scope(ctx, "exitTime");
        ctx.Fail("a transition from any state has no exit time");
    }
    // With neither, ConditionsHold would be true on every frame and the state would be left as
    // soon as the transition was tested.
    if (t.conditions.empty() && !t.hasExitTime())
        ctx.Fail("a transition needs a condition or an exit time");
}

void ResolveTransitions(std::vector<AnimatorTransition>& list, const char* field,
                        const AnimatorController& controller, bool fromAnyState, ReadContext& ctx) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldScope listScope(ctx, field);
        FieldScope itemScope(ctx, fmt::format("[{}]", i));
        ResolveTransition(list[i], controller, fromAnyState, ctx);
    }
}

void ResolveState(AnimatorState& state, std::size_t index, const AnimatorController& controller,
                  ReadContext& ctx) {
    {
        FieldScope scope(ctx, "name");
        if (state.name.empty()) ctx.Fail("a state needs a name");
        // FindState returns the first match, so a second "idle" at index 2 finds 0 and fails here.
        // Unique names are what make a transition's target unambiguous.
        if (controller.FindState(state.name) != int(index))
            ctx.Fail(fmt::format("two states are named \"{}\"", state.name));
    }
    // Without a timeParameter the index keeps its initial value; the animator takes a negative one
    // to mean that the state plays by elapsed time.
    if (!state.timeParameter.empty()) {
        FieldScope scope(ctx, "timeParameter");
        state.timeParameterIndex = RequireParameter(controller, state.timeParameter, ctx);
        if (controller.parameters[std::size_t(state.timeParameterIndex)].type !=
            AnimatorParameterType::Float)
            ctx.Fail(fmt::format("\"{}\" is not a float parameter", state.timeParameter));
    }
    ResolveTransitions(state.transitions, "transitions", controller, false, ctx);
}

void Resolve(AnimatorController& controller, ReadContext& ctx) {
    // Rejected here so that a loaded controller has a state for the animator to enter.
    if (controller.states.empty()) {
        FieldScope scope(ctx, "states");
        ctx.Fail("a controller needs at least one state");
    }
    for (std::size_t i = 0; i < controller.states.size(); ++i) {
        FieldScope listScope(ctx, "states");
        FieldScope itemScope(ctx, fmt::format("[{}]", i));
        // The state is an element of the controller passed alongside it, so resolving may set
        // indices but must not add, remove or rename states.
        ResolveState(controller.states[i], i, controller, ctx);
    }
    ResolveTransitions(controller.anyState, "anyState", controller, true, ctx);
    // Comes after the states, when duplicate names have been ruled out. Without an entry name,
    // entryState keeps its initial value.
    if (!controller.entry.empty()) {
        FieldScope scope(ctx, "entry");
        controller.entryState = controller.FindState(controller.entry);
        if (controller.entryState < 0)
            ctx.Fail(fmt::format("no state \"{}\" in this controller", controller.entry));
    }
}

} // namespace

// Here and in the types below only authored fields are listed; resolved ones such as op, target
// and timeParameterIndex are not read from the file.
void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field<&AnimatorCondition::parameter>("parameter")
        .Field<&AnimatorCondition::mode>("mode")
        .Field<&AnimatorCondition::threshold>("threshold");
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field<&AnimatorTransition::to>("to")
        .Field<&AnimatorTransition::conditions>("conditions")
        .Field<&AnimatorTransition::exitTime>("exitTime");
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field<&AnimatorState::name>("name")
        .Field<&AnimatorState::clip>("clip")
        .Field<&AnimatorState::speed>("speed")
        .Field<&AnimatorState::timeParameter>("timeParameter")
        .Field<&AnimatorState::transitions>("transitions");
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    // "parameters" is a map of names to defaults, read by hand.
    t.Field<&AnimatorController::entry>("entry")
        .Field<&AnimatorController::states>("states")
        .Field<&AnimatorController::anyState>("anyState");
}

// A linear search by exact name. The index found here is also the parameter's slot in an
// animator's values.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

// Must give the first match: the duplicate check in ResolveState depends on it.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController>
AnimatorController::FromJson(const Json& document, const std::string& label, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = label;
    const bool ok = ReadAssetFile(label, error, [&](AssetFileContext& ctx) {
        if (!document.is_object()) ctx.Fail("expected an object, got " + DescribeJson(document));
        // Works on a copy, because document is const and "parameters", which is not a reflected
        // field, has to be removed before ReadFields gets the object.
        Json rest = document;
        if (auto it = rest.find("parameters"); it != rest.end()) {
            ReadParameters(*it, controller->parameters, ctx);
            rest.erase(it);
        }
        ReadFields(RecordType<AnimatorController>(), rest, controller.get(), ctx);
        // Comes last, as it searches the parameters and states that the two reads above have
        // filled in.
        Resolve(*controller, ctx);
    });
    // A fault can leave the controller half resolved, so the caller gets null instead of the
    // partial object.
    return ok ? controller : nullptr;
}

} // namespace engine
