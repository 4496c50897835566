/*
 * Drives one object from a controller's state machine. Each Update binds the controller if needed,
 * tries transitions, advances the state's time and poses the object through the clip. The
 * parameter values, current state and time belong to bound_, not controller_; Update and the
 * setters call EnsureBound before touching them, which starts over when the two differ. The const
 * getters cannot bind, so until then they answer from the controller's defaults.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"

#include <fmt/format.h>

namespace engine {

PP_DEFINE_TYPE(Animator)

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field<&Animator::controller_>("controller")
        .Field<&Animator::keepStateOnDisable>("keepStateOnDisable");
}

// ============================================================================================
// Binding and lifecycle
// ============================================================================================

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // Setting the controller already in use restarts it too. With null the old bound_ stays, but
    // EnsureBound then returns false and nothing plays.
    controller_ = std::move(controller);
    if (controller_) Rebind();
}

bool Animator::EnsureBound() {
    if (!controller_) return false;
    if (bound_ != controller_) Rebind();
    return true;
}

// Needs a non-null controller_. Rebuilds values_ with one entry per parameter in the controller's
// order, so an index works for both lists. The state stays at -1 if the controller has no states,
// and Update then does nothing.
void Animator::Rebind() {
    bound_ = controller_;
    values_.clear();
    for (const AnimatorParameter& p : bound_->parameters)
        values_.push_back(p.defaultValue);
    state_ = -1;
    stateTime_ = 0.0f;
    entered_ = false;
    if (!bound_->states.empty()) EnterState(bound_->entryState);
}

void Animator::EnterState(int index) {
    state_ = index;
    stateTime_ = 0.0f;
    entered_ = true;
}

// The controller field can be filled without passing through SetController, so the bind happens
// here; one that arrives later is caught by the next Update or setter.
void Animator::Awake() {
    EnsureBound();
}

// Resets values and state without posing, so the object keeps the pose last written to it.
void Animator::OnDisable() {
    if (!keepStateOnDisable && controller_) Rebind();
}

void Animator::Update() {
    if (!EnsureBound() || state_ < 0) return;
    // Transitions are tested before the time advances, against the time of the last pose shown.
    // With a 1 s clip at speed 1, an exit time of 1 and frames of 0.25 s, the pose at time 1 is
    // shown and the state is left on the following Update.
    TryTransitions();
    if (entered_)
        entered_ = false;
    else
        stateTime_ += Time::deltaTime() * bound_->states[std::size_t(state_)].speed;
    Apply();
}

// ============================================================================================
// Transitions
// ============================================================================================

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // The exit time is a further requirement on top of the conditions, which must all hold.
    // Greater and Less are strict: a value of 0.5 does not pass a threshold of 0.5.
    if (t.hasExitTime() && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[std::size_t(c.parameterIndex)];
        bool holds = false;
        switch (c.op) {
        case AnimatorConditionMode::If:
            holds = v != 0.0f;
            break;
        case AnimatorConditionMode::IfNot:
            holds = v == 0.0f;
            break;
        case AnimatorConditionMode::Greater:
            holds = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = v < c.threshold;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Fire(const AnimatorTransition& t) {
    // Consumes just the triggers this transition tests; others stay set, and bools and floats keep
    // their values.
    for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters[std::size_t(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            values_[std::size_t(c.parameterIndex)] = 0.0f;
    EnterState(t.target);
}

bool Animator::TryTransitions() {
    // Any-state transitions first, so that a trigger such as "go" wins over the current
    // state's own way out.
    for (const AnimatorTransition& t : bound_->anyState) {
        // A transition into the state already playing is passed over, otherwise a lasting
        // condition would restart it every frame; its trigger stays set. The state's own list
        // below has no such test, so a state may lead back to itself and start again.
        if (t.target != state_ && ConditionsHold(t)) {
            Fire(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : bound_->states[std::size_t(state_)].transitions) {
        if (ConditionsHold(t)) {
            Fire(t);
            return true;
        }
    }
    return false;
}

// ============================================================================================
// Posing
// ============================================================================================

void Animator::Apply() {
    const AnimatorState& state = bound_->states[std::size_t(state_)];
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    // A scrubbed time skips WrapTime, which would turn the end of a looping clip back into 0. On a
    // 2 s clip, a value of 0.5 gives 1 s and 1 gives 2 s, the last pose.
    const float time = state.timeParameterIndex >= 0
                           ? Clamp01(values_[std::size_t(state.timeParameterIndex)]) * clip.length
                           : clip.WrapTime(stateTime_);
    clip.Sample(*transform(), time, [&](const AnimationTrack& track, const char* reason) {
        // Runs on every frame the target is missing, so the warning has to be limited to one per
        // distinct message.
        WarnOnce(fmt::format("Animator on \"{}\": clip \"{}\" cannot animate \"{}\": {}", name(),
                             clip.name, track.path.empty() ? name() : track.path, reason));
    });
}

const std::string& Animator::currentState() const {
    static const std::string NONE;
    if (!controller_ || controller_->states.empty()) return NONE;
    const int index = bound_ == controller_ ? state_ : controller_->entryState;
    return index < 0 ? NONE : controller_->states[std::size_t(index)].name;
}

float Animator::normalizedTime() const {
    if (!bound_ || bound_ != controller_ || state_ < 0) return 0.0f;
    const AnimatorState& state = bound_->states[std::size_t(state_)];
    if (state.timeParameterIndex >= 0)
        return Clamp01(values_[std::size_t(state.timeParameterIndex)]);
    if (!state.clip || !(state.clip->length > 0.0f)) return 1.0f;
    // Not wrapped: 5 s into a looping 2 s clip gives 2.5, so an exit time of 2.5 means two and a
    // half plays.
    return stateTime_ / state.clip->length;
}

// ============================================================================================
// Parameters
// ============================================================================================

void Animator::WarnOnce(const std::string& message) const {
    if (warned_.insert(message).second) Log::Warning(message);
}

int Animator::FindParameter(std::string_view parameterName,
                            std::initializer_list<AnimatorParameterType> kinds) const {
    if (!controller_) {
        WarnOnce(fmt::format("Animator on \"{}\" has no controller", name()));
        return -1;
    }
    const int index = controller_->FindParameter(parameterName);
    if (index < 0) {
        WarnOnce(fmt::format("Animator on \"{}\": parameter \"{}\" does not exist", name(),
                             parameterName));
        return -1;
    }
    const AnimatorParameterType type = controller_->parameters[std::size_t(index)].type;
    for (AnimatorParameterType kind : kinds)
        if (kind == type) return index;
    WarnOnce(fmt::format("Animator on \"{}\": parameter \"{}\" is a {}, not a {}", name(),
                         parameterName, AnimatorParameterTypeName(type),
                         AnimatorParameterTypeName(*kinds.begin())));
    return -1;
}

float Animator::Value(int index) const {
    if (index < 0) return 0.0f;
    // The index was looked up in controller_, so it says nothing about values_ until the two are
    // bound.
    if (bound_ != controller_) return controller_->parameters[std::size_t(index)].defaultValue;
    return values_[std::size_t(index)];
}

void Animator::SetBool(std::string_view parameterName, bool value) {
    const int index = FindParameter(parameterName, {AnimatorParameterType::Bool});
    // The index comes from controller_, so values_ must be bound to it before the write. Binding
    // here also keeps the next Update from resetting the value.
    if (index >= 0 && EnsureBound()) values_[std::size_t(index)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view parameterName) const {
    return Value(FindParameter(parameterName, {AnimatorParameterType::Bool,
                                               AnimatorParameterType::Trigger})) != 0.0f;
}

void Animator::SetFloat(std::string_view parameterName, float value) {
    const int index = FindParameter(parameterName, {AnimatorParameterType::Float});
    if (index >= 0 && EnsureBound()) values_[std::size_t(index)] = value;
}

float Animator::GetFloat(std::string_view parameterName) const {
    return Value(FindParameter(parameterName, {AnimatorParameterType::Float}));
}

void Animator::SetTrigger(std::string_view parameterName) {
    const int index = FindParameter(parameterName, {AnimatorParameterType::Trigger});
    if (index >= 0 && EnsureBound()) values_[std::size_t(index)] = 1.0f;
}

void Animator::ResetTrigger(std::string_view parameterName) {
    const int index = FindParameter(parameterName, {AnimatorParameterType::Trigger});
    if (index >= 0 && EnsureBound()) values_[std::size_t(index)] = 0.0f;
}

} // namespace engine
