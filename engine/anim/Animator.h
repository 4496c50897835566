// Animator: runs an AnimatorController on its object. Parameters (bool, float, trigger) are
// set by game code; each frame the animator takes at most one transition whose conditions
// hold and poses the object and its descendants from the current state's clip.
//
// Timing: the animator evaluates in its own Update pass, on game time (Time::deltaTime()
// times the state's speed). Parameters set by components updated before it, in creation
// order, take effect in the same frame; those set later (other Updates, routines) in the
// next. Tweens and LateUpdate run after it and may override what it wrote. The frame in
// which a state is entered shows its clip's first pose (time 0); each later Update adds the
// frame's time. A state scrubbed by a float parameter shows normalised time clamp01(value).
//
// Enabled and disabled like any component: while disabled (or inactive) nothing moves. On
// disable, parameters go back to their defaults and the state to the entry state, unless
// keepStateOnDisable is set; game code may then set parameters before enabling it again.
// Switches between states are immediate (no crossfade).
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
    PP_COMPONENT(Animator, Component)

    // -- Authored fields ("controller": a controller path, "keepStateOnDisable") -------------
    bool keepStateOnDisable = false;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Starts over with the new controller: default parameter values, its entry state.
    void SetController(std::shared_ptr<AnimatorController> controller);

    // -- Parameters --------------------------------------------------------------------------
    // A name the controller does not have, or a parameter of another kind, logs a warning
    // (once per animator and name) and the call does nothing; getters then give false / 0.
    void SetBool(std::string_view name, bool value);
    // A bool's value, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires (which resets it) or until
    // ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // -- State -------------------------------------------------------------------------------
    // The current state's name; "" without a controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
    // Seconds of play in the current state (times its speed).
    float stateTime() const { return stateTime_; }
    // The current state's normalised time: play time / clip length (past 1 once a clip has
    // played through), or the scrubbing parameter's value clamped to [0, 1]. A state without
    // a clip (or with an empty one) counts as played through (1).
    float normalizedTime() const;

    static void Reflect(TypeBuilder<Animator>& t);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    // Binds the controller if it changed since the last bind (a fresh component reads its
    // field from content). False without a controller.
    bool EnsureBound();
    void Rebind();
    void EnterState(int index);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Fire(const AnimatorTransition& t);
    void Apply();

    // The parameter's index if the controller has it with one of `kinds`, else -1 with a
    // warning.
    int FindParameter(std::string_view name,
                      std::initializer_list<AnimatorParameterType> kinds) const;
    // A parameter's value; before the first bind, its default.
    float Value(int index) const;
    void WarnOnce(const std::string& message) const;

    std::shared_ptr<AnimatorController> controller_;
    std::shared_ptr<AnimatorController> bound_; // the controller the values below belong to
    std::vector<float> values_;                 // per parameter; bools and triggers as 0 or 1
    int state_ = -1;
    float stateTime_ = 0.0f;
    bool entered_ = false; // the current state was entered and has not been shown yet
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine
