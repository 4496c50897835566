/*
 * Turns each one-line request into work for the current world's TweenManager and keeps no state of
 * its own. A tween becomes a TweenTrack: a read closure, a write closure and an end value, all
 * packed into Vector4. The manager reads once, when the tween begins, and writes at each step
 * after that. Transform tweens go through StartOn, which binds them to the same transform their
 * closures point at, so the manager's target check before a step also guards those raw pointers.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

// A Vector3 property of a transform, through its getter and setter.
template <auto Get, auto Set>
TweenTrack VectorTrack(Transform* t, const Vector3& end, TweenTrack::Blend blend) {
    TweenTrack track;
    // Nothing here dereferences the transform; the closures only capture it. That matters because
    // callers build the track before StartOn has tested the pointer for null.
    track.read = [t] { return Vector4((t->*Get)(), 0.0f); };
    track.write = [t](const Vector4& v) { (t->*Set)(Vector3(v)); };
    track.end = Vector4(end, 0.0f);
    track.blend = blend;
    return track;
}

// Components are packed x, y, z, w although the Quaternion constructor takes w first. The
// manager's slerp blend unpacks in this same order, so the two must change together.
template <auto Get, auto Set> TweenTrack QuaternionTrack(Transform* t, const Quaternion& end) {
    TweenTrack track;
    track.read = [t] {
        const Quaternion q = (t->*Get)();
        return Vector4(q.x, q.y, q.z, q.w);
    };
    track.write = [t](const Vector4& v) { (t->*Set)(Quaternion(v.w, v.x, v.y, v.z)); };
    track.end = Vector4(end.x, end.y, end.z, end.w);
    track.blend = TweenTrack::Blend::Slerp;
    return track;
}

TweenHandle StartOn(Transform* t, TweenTrack track, float duration) {
    // The manager takes a null target as a request for an unbound tween, which would then step
    // closures holding a null transform, so null has to stop here.
    if (!t) return {};
    return Tween::Manager().Start(t, std::move(track), duration);
}

} // namespace

TweenManager& Tween::Manager() {
    // Looked up on each call, so a request goes to whichever world is current at that moment.
    return World::Current().GetService<TweenManager>();
}

TweenHandle Tween::Move(Transform* t, const Vector3& to, float duration) {
    return StartOn(
        t,
        VectorTrack<&Transform::position, &Transform::SetPosition>(t, to, TweenTrack::Blend::Lerp),
        duration);
}

TweenHandle Tween::MoveLocal(Transform* t, const Vector3& to, float duration) {
    return StartOn(t,
                   VectorTrack<&Transform::localPosition, &Transform::SetLocalPosition>(
                       t, to, TweenTrack::Blend::Lerp),
                   duration);
}

TweenHandle Tween::MoveY(Transform* t, float to, float duration) {
    TweenTrack track;
    // The height travels in the x component of the packed value: from 2 to 5, halfway through a
    // linear tween, the write gets v.x = 3.5.
    track.read = [t] { return Vector4(t->position().y, 0.0f, 0.0f, 0.0f); };
    track.write = [t](const Vector4& v) {
        // Read again at each write, so changes made to x and z by other code since the last step
        // are not overwritten.
        Vector3 p = t->position();
        p.y = v.x;
        t->SetPosition(p);
    };
    track.end = Vector4(to, 0.0f, 0.0f, 0.0f);
    return StartOn(t, std::move(track), duration);
}

// The Angles blend moves the end value when the tween begins: from 350 to 10 degrees it runs 350
// to 370, so the setter can be handed angles above 360.
TweenHandle Tween::Rotate(Transform* t, const Vector3& toEulerDegrees, float duration) {
    return StartOn(t,
                   VectorTrack<&Transform::eulerAngles, &Transform::SetEulerAngles>(
                       t, toEulerDegrees, TweenTrack::Blend::Angles),
                   duration);
}

TweenHandle Tween::Rotate(Transform* t, const Quaternion& to, float duration) {
    return StartOn(t, QuaternionTrack<&Transform::rotation, &Transform::SetRotation>(t, to),
                   duration);
}

TweenHandle Tween::RotateLocal(Transform* t, const Vector3& toEulerDegrees, float duration) {
    return StartOn(t,
                   VectorTrack<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>(
                       t, toEulerDegrees, TweenTrack::Blend::Angles),
                   duration);
}

TweenHandle Tween::RotateLocal(Transform* t, const Quaternion& to, float duration) {
    return StartOn(t,
                   QuaternionTrack<&Transform::localRotation, &Transform::SetLocalRotation>(t, to),
                   duration);
}

TweenHandle Tween::Scale(Transform* t, const Vector3& to, float duration) {
    return StartOn(t,
                   VectorTrack<&Transform::localScale, &Transform::SetLocalScale>(
                       t, to, TweenTrack::Blend::Lerp),
                   duration);
}

TweenHandle Tween::Pulse(Transform* t, float peak, float duration) {
    // Two yoyo plays finish at progress 0, the scale read at the start. A scale of 2 with a peak
    // of 1.1 goes 2, 1.1, 2 and takes twice the duration.
    return Scale(t, vec3::one * peak, duration).SetLoops(2, LoopType::Yoyo);
}

TweenHandle Tween::Value(Object* target, float from, float to, float duration,
                         std::function<void(float)> onUpdate) {
    TweenTrack track;
    // The start is the given number, not a live property, so a delay cannot change it.
    track.read = [from] { return PackTweenValue(from); };
    track.write = [update = std::move(onUpdate)](const Vector4& v) {
        if (update) update(v.x);
    };
    track.end = PackTweenValue(to);
    return Manager().Start(target, std::move(track), duration);
}

TweenHandle Tween::DelayedCall(Object* target, float delay, std::function<void()> callback) {
    // An interval of zero is what marks a one-shot call for the manager.
    return Manager().Call(target, delay, 0.0f, std::move(callback));
}

TweenHandle Tween::RepeatingCall(Object* target, float delay, float interval,
                                 std::function<void()> callback) {
    // An interval of zero or less therefore calls once and ends, as DelayedCall does.
    return Manager().Call(target, delay, interval, std::move(callback));
}

void Tween::Kill(const Object* target, bool complete) {
    Manager().Kill(target, complete);
}
void Tween::KillAll(bool complete) {
    Manager().KillAll(complete);
}
bool Tween::IsTweening(const Object* target) {
    return Manager().IsTweening(target);
}

} // namespace engine
