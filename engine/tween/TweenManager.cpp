/*
 * Steps the world's tweens and delayed calls from a pool of records. Start and Call take a slot
 * and queue it in joining_; Advance moves the queue to order_, steps each live record and lets
 * Sweep recycle the dead ones. Ending a record only marks it Dead: its slot and callbacks stay in
 * place until Sweep, so a callback can end its own tween while it is still running.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {
namespace {

// An unbound record has an empty ref too, so the bound flag is what tells it from one whose target
// was destroyed.
bool TargetGone(bool bound, const Ref<Object>& target) {
    return bound && !target;
}

// Tracks keep w last while the constructor takes it first.
Quaternion UnpackRotation(const Vector4& v) {
    return {v.w, v.x, v.y, v.z};
}
Vector4 PackRotation(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

Vector4 Blend(TweenTrack::Blend blend, const Vector4& from, const Vector4& to, float e) {
    // The ends are returned as they are: a finished tween lands exactly on its end value.
    if (e == 0.0f) return from;
    if (e == 1.0f) return to;
    // Back and elastic curves give fractions outside 0 to 1, so neither branch clamps: from 10 to
    // 20 at 1.1 gives 21.
    if (blend == TweenTrack::Blend::Slerp)
        return PackRotation(SlerpUnclamped(UnpackRotation(from), UnpackRotation(to), e));
    return from + (to - from) * e;
}

} // namespace

// The exception stops here, so Advance and ForEachLive go on to the next record. The failed one is
// marked Dead and waits for Sweep like any other ended record.
template <class F> void TweenManager::Guarded(Record& r, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        r.state = State::Dead;
        Log::Error("{0}: {1}", r.kind == Kind::Tween ? "Tween" : "Delayed call", e.what());
    } catch (...) {
        r.state = State::Dead;
        Log::Error("{0}: unknown exception", r.kind == Kind::Tween ? "Tween" : "Delayed call");
    }
}

TweenManager::TweenManager(World& world) : world_(world) {
    world_.AddHook(FramePhase::AfterRoutines, [this] { Advance(); });
}

// ============================================================================================
// Making
// ============================================================================================

TweenManager::Record& TweenManager::Allocate(Object* target, Kind kind) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = std::uint32_t(records_.size());
        records_.emplace_back();
    }
    // A reused slot was reset by Sweep, so only the fields that differ from the defaults are set.
    // The reference stays good while callbacks add records, because a deque does not move its
    // elements when it grows at the end.
    Record& r = records_[slot];
    r.state = State::Live;
    r.kind = kind;
    r.bound = target != nullptr;
    r.target = target;
    // Remembering the game object is what lets a Kill on it reach tweens bound to its components.
    if (auto* component = dynamic_cast<Component*>(target)) r.owner = component->gameObject();
    // Start and Call take the new slot from joining_.back(), so nothing else may be queued before
    // they build the handle.
    joining_.push_back(slot);
    return r;
}

TweenHandle TweenManager::Start(Object* target, TweenTrack track, float duration) {
    if (target && !target->alive()) return {};
    Record& r = Allocate(target, Kind::Tween);
    r.track = std::move(track);
    // A negative duration becomes zero, which finishes on the first step after the delay.
    r.duration = std::max(duration, 0.0f);
    return HandleOf(joining_.back());
}

TweenHandle TweenManager::Call(Object* target, float delay, float interval,
                               std::function<void()> callback) {
    if (target && !target->alive()) return {};
    Record& r = Allocate(target, Kind::Call);
    r.delay = std::max(delay, 0.0f);
    r.interval = std::max(interval, 0.0f);
    r.call = std::move(callback);
    return HandleOf(joining_.back());
}

TweenHandle TweenManager::HandleOf(std::uint32_t slot) {
    return TweenHandle(this, slot, records_[slot].generation);
}

TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    // Sweep raises the generation, so a handle to slot 3, generation 1 no longer matches once that
    // slot is at generation 2. A dead record is refused even before it is swept.
    return r.generation == generation && r.state == State::Live ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(slot, generation);
}

// ============================================================================================
// Advancing
// ============================================================================================

void TweenManager::Advance() {
    // Tweens made during this walk join at the next one, so each is stepped once per frame.
    order_.insert(order_.end(), joining_.begin(), joining_.end());
    joining_.clear();
    const TimeState& time = world_.time();
    for (std::uint32_t slot : order_) {
        Record& r = records_[slot];
        // A callback earlier in this walk may have ended this record.
        if (r.state != State::Live) continue;
        if (TargetGone(r.bound, r.target)) {
            r.state = State::Dead;
            continue;
        }
        const float dt = r.realTime ? time.unscaledDeltaTime : time.deltaTime;
        Guarded(r, [&] { r.kind == Kind::Tween ? StepTween(r, dt) : StepCall(r, dt); });
    }
    // Only after the loop, because it removes entries from order_ and frees slots.
    Sweep();
}

void TweenManager::StepTween(Record& r, float dt) {
    if (!r.started) {
        r.delay -= dt;
        if (r.delay > 0.0f) return;
        // With 0.1 s of delay left and a 0.25 s frame, the delay falls to -0.15 and the tween
        // starts 0.15 s in.
        dt = -r.delay; // the part of the frame after the delay ended
        r.delay = 0.0f;
        Begin(r);
    }
    r.position += dt;
    const bool endless = r.loops < 0;
    if (endless && r.duration > 0.0f) {
        // Whole back-and-forth pairs are dropped so the position stays small and the yoyo
        // direction is kept.
        r.position = std::fmod(r.position, 2.0f * r.duration);
    }
    // Three plays of 0.5 s are done at position 1.5. A zero duration is done even when endless,
    // which also keeps it out of the division below.
    const bool done = r.duration <= 0.0f || (!endless && r.position >= float(r.loops) * r.duration);
    float progress = FinalProgress(r);
    if (!done) {
        const float plays = r.position / r.duration;
        const float play = std::floor(plays);
        // Odd plays run backward: with a duration of 2 and a position of 2.5, plays is 1.25, so
        // play 1 gives progress 0.75.
        const bool backward = r.loopType == LoopType::Yoyo && std::fmod(play, 2.0f) == 1.0f;
        progress = backward ? 1.0f - (plays - play) : plays - play;
    }
    Apply(r, progress);
    // The track's write may have killed this tween; then neither callback below runs. The update
    // callback may do the same, hence the second test.
    if (r.state != State::Live) return;
    if (r.onUpdate) r.onUpdate();
    if (done && r.state == State::Live) Finish(r);
}

void TweenManager::StepCall(Record& r, float dt) {
    r.delay -= dt;
    if (r.delay > 0.0f) return;
    // The state or the next wait is settled before the callback runs, so changes it makes through
    // its handle are kept. With an interval of 1.5, a delay of -0.3 gives a next wait of 1.2; a
    // delay of -3.5 gives 1.0, and the two calls missed meanwhile are skipped.
    if (r.interval <= 0.0f) {
        r.state = State::Dead; // before the call, which may look at or kill its own handle
    } else {
        // The next call keeps the rhythm; calls missed in a long frame are dropped.
        r.delay = r.interval - std::fmod(-r.delay, r.interval);
    }
    if (r.call) r.call();
}

// Shared by the last step and by End with complete, so both land on the same value: two yoyo plays
// give 0, three give 1.
float TweenManager::FinalProgress(const Record& r) {
    // An even number of yoyo plays ends back at the start; an endless tween ends at its end.
    return r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.0f : 1.0f;
}

void TweenManager::Begin(Record& r) {
    r.started = true;
    r.from = r.track.read();
    // The track's own end stays as given; the angle adjustment changes only this copy. From 10 to
    // 350 degrees, it becomes -10.
    r.to = r.track.end;
    if (r.track.blend == TweenTrack::Blend::Angles)
        for (int axis = 0; axis < 3; ++axis)
            r.to[axis] = r.from[axis] + DeltaAngle(r.from[axis], r.to[axis]);
}

// Easing follows the play direction, so a backward yoyo play retraces the forward curve. Progress
// of exactly 0 or 1 passes through the easing unchanged and makes Blend return the end untouched.
void TweenManager::Apply(Record& r, float progress) {
    r.track.write(Blend(r.track.blend, r.from, r.to, EvaluateEase(r.ease, progress)));
}

void TweenManager::Finish(Record& r) {
    r.state = State::Dead; // first, so the callback may kill or complete anything, itself too
    if (r.onComplete) r.onComplete();
}

// ============================================================================================
// Control
// ============================================================================================

void TweenManager::End(Record& r, bool complete) {
    if (!complete || TargetGone(r.bound, r.target)) {
        r.state = State::Dead;
        return;
    }
    Guarded(r, [&] {
        // A completed repeating call only stops; a one-shot is marked Dead before its callback, so
        // that callback cannot trigger it again.
        if (r.kind == Kind::Call) {
            r.state = State::Dead;
            if (r.interval <= 0.0f && r.call) r.call();
            return;
        }
        // A tween still in its delay has no start value yet, and both an even yoyo and an angle
        // blend need one to find where they end.
        if (!r.started) Begin(r);
        Apply(r, FinalProgress(r));
        if (r.state == State::Live) Finish(r);
    });
}

template <class F> void TweenManager::ForEachLive(F&& action) {
    // Indices, not iterators: callbacks may add to joining_ (order_ changes only in Advance).
    const std::size_t advancing = order_.size();
    // Both counts are taken before any action runs. Entries in order_ are older than those in
    // joining_, so walking them in turn keeps creation order, and the state is tested at each
    // entry because an earlier action may have ended it.
    const std::size_t joining = joining_.size();
    for (std::size_t i = 0; i < advancing; ++i)
        if (Record& r = records_[order_[i]]; r.state == State::Live) action(r);
    for (std::size_t i = 0; i < joining; ++i)
        if (Record& r = records_[joining_[i]]; r.state == State::Live) action(r);
}

// Callers turn a null target away first; otherwise the empty refs of an unbound record would match
// it.
bool TweenManager::BoundTo(const Record& r, const Object* target) {
    return r.target.get() == target || r.owner.get() == target;
}

void TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return;
    ForEachLive([&](Record& r) {
        if (BoundTo(r, target)) End(r, complete);
    });
}

void TweenManager::KillAll(bool complete) {
    ForEachLive([&](Record& r) { End(r, complete); });
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    auto tweening = [&](std::uint32_t slot) {
        const Record& r = records_[slot];
        // The target is tested too, since a destroyed one leaves its record live until the next
        // advance.
        return r.state == State::Live && r.kind == Kind::Tween && r.target && BoundTo(r, target);
    };
    return std::any_of(order_.begin(), order_.end(), tweening) ||
           std::any_of(joining_.begin(), joining_.end(), tweening);
}

int TweenManager::activeCount() const {
    // Uses the same target test as Advance, so records it is about to drop are not counted.
    auto live = [&](std::uint32_t slot) {
        const Record& r = records_[slot];
        return r.state == State::Live && !TargetGone(r.bound, r.target);
    };
    return int(std::count_if(order_.begin(), order_.end(), live) +
               std::count_if(joining_.begin(), joining_.end(), live));
}

void TweenManager::Sweep() {
    // The entries that remain keep their relative order, which the rule that the last tween made
    // wins depends on.
    std::erase_if(order_, [this](std::uint32_t slot) {
        Record& r = records_[slot];
        if (r.state == State::Live) return false;
        // Dropping the callbacks now lets go of what they captured.
        const std::uint32_t next = r.generation + 1;
        // A fresh record would start again at generation 1 and match old handles, so the raised
        // number is saved first and put back after the reset.
        r = Record{};
        r.generation = next;
        free_.push_back(slot);
        return true;
    });
}

} // namespace engine
