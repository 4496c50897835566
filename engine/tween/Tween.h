// The tweening facility's front: one-line tweens of transforms and values, delayed calls,
// and control per target and altogether, on the current world's TweenManager (which holds
// the rules for timing, order, targets and callbacks). Durations and delays are seconds;
// every "to" value is the end value, the start being what the property holds when the tween
// starts. Each call returns a handle for its options:
//
//   Tween::Move(plate, {0.0f, plate->position().y, 0.0f}, 1.0f)
//       .SetEase(Ease::OutCirc)
//       .OnComplete([this] { ActionCompleted(); });
//   Tween::RepeatingCall(button, 1.5f, 1.5f, [button] { Tween::Pulse(button, 1.1f, 0.1f); });
//   Tween::Kill(tutorialElement);
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTrack.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Object;
class Transform;

class Tween {
public:
    // -- Transforms (the tween is bound to the transform) ----------------------------------
    // A null transform gives an empty handle.
    static TweenHandle Move(Transform* transform, const Vector3& to, float duration);
    static TweenHandle MoveLocal(Transform* transform, const Vector3& to, float duration);
    // The world height alone: x and z stay whatever they are meanwhile.
    static TweenHandle MoveY(Transform* transform, float to, float duration);
    // To Euler angles (degrees): each angle turns the shorter way round from the current
    // Euler angles. To a quaternion: along the shorter arc.
    static TweenHandle Rotate(Transform* transform, const Vector3& toEulerDegrees, float duration);
    static TweenHandle Rotate(Transform* transform, const Quaternion& to, float duration);
    static TweenHandle RotateLocal(Transform* transform, const Vector3& toEulerDegrees,
                                   float duration);
    static TweenHandle RotateLocal(Transform* transform, const Quaternion& to, float duration);
    static TweenHandle Scale(Transform* transform, const Vector3& to, float duration);
    // The pulse: local scale to `peak` times unit scale in `duration`, then back to where it
    // started in as long again (a linear scale tween played forward once and back once).
    static TweenHandle Pulse(Transform* transform, float peak, float duration);

    // -- Values ----------------------------------------------------------------------------
    // A plain float from `from` to `to`, handed to `onUpdate` at every step.
    static TweenHandle Value(Object* target, float from, float to, float duration,
                             std::function<void(float)> onUpdate);
    // Any property reached through a getter and a setter (float, Vector2, Vector3, Color),
    // bound to the object that owns it; other modules build their tweens on this.
    template <TweenValue T>
    static TweenHandle To(Object* target, std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(const T&)>> setter, const T& to,
                          float duration) {
        TweenTrack track;
        track.read = [get = std::move(getter)] { return PackTweenValue(get()); };
        track.write = [set = std::move(setter)](const Vector4& v) { set(UnpackTweenValue<T>(v)); };
        track.end = PackTweenValue(to);
        return Manager().Start(target, std::move(track), duration);
    }

    // -- Delayed calls ---------------------------------------------------------------------
    static TweenHandle DelayedCall(Object* target, float delay, std::function<void()> callback);
    // After `delay`, then every `interval` seconds, without end.
    static TweenHandle RepeatingCall(Object* target, float delay, float interval,
                                     std::function<void()> callback);

    // -- Control ---------------------------------------------------------------------------
    static void Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

    static TweenManager& Manager();
};

} // namespace engine
