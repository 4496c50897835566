// The world's tweens and delayed calls: made through the Tween facade (or Start and Call here
// by modules that add their own kinds of tween), advanced at step 5 of every frame, after the
// routines and before LateUpdate. Main thread only.
//
// Timing. A tween takes its first step at the next advance: in the frame it was made in if
// it was made before step 5, otherwise in the next one. Each step adds that frame's delta
// time (scaled game time, or real time for a real-time tween); the delay is counted first,
// and the start value is read when the delay is over, so whatever moved the property during
// the delay is where the tween starts from.
//
// Order. Tweens advance in the order they were made. When two tweens drive the same property
// in one frame, the one made last writes last and so wins.
//
// Targets. A tween or delayed call is bound to a target object, held as a Ref: once the
// target is destroyed it stops silently (no callbacks). Kill and IsTweening with an object
// address what is bound to that object itself, and, for a game object, also what is bound to
// any of its components (its Transform, for example), so one call cancels everything that
// animates an interface element. A null target makes an unbound tween or call, ended only by
// KillAll or its handle.
//
// Callbacks (completion, update, delayed calls, the track's own read and write) may make and
// kill tweens, their own included. An exception thrown by one is logged as an error and ends
// that tween; the others go on.
//
// Storage. Records are pooled and reused after they end, so advancing allocates nothing;
// making a tween allocates only for the callbacks it is given.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTrack.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class TweenManager final : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A tween of `track` over `duration` seconds per play. A target already destroyed gives
    // an empty handle and no tween.
    TweenHandle Start(Object* target, TweenTrack track, float duration);
    // Calls `callback` once after `delay` seconds; with an `interval` above zero, again every
    // `interval` seconds after that, without end (at most once per frame: a long frame does
    // not queue up missed calls).
    TweenHandle Call(Object* target, float delay, float interval, std::function<void()> callback);

    // Ends every tween and delayed call bound to `target` (see Targets above). With
    // `complete`, tweens jump to their final value and run their completion callbacks, in the
    // order they were made, and one-shot delayed calls are called now.
    void Kill(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Whether a tween (delayed or running, not a delayed call) is bound to `target`.
    bool IsTweening(const Object* target) const;
    // Tweens and delayed calls that have not ended.
    int activeCount() const;

private:
    friend class TweenHandle;

    enum class State : std::uint8_t { Free, Live, Dead };
    enum class Kind : std::uint8_t { Tween, Call };

    struct Record {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Tween;
        bool bound = false;   // made with a target; ends when the target is gone
        bool started = false; // the delay is over and the start value taken
        bool realTime = false;
        Ref<Object> target;
        Ref<GameObject> owner; // the target's game object, when the target is a component
        TweenTrack track;
        Vector4 from{0.0f};
        Vector4 to{0.0f};
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        int loops = 1;         // plays in all; -1 without end
        float duration = 0.0f; // seconds per play
        float delay = 0.0f;    // seconds still to wait before the start (or the next call)
        float position = 0.0f; // seconds played since the start
        float interval = 0.0f; // delayed calls: repeat period, 0 for a single call
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::function<void()> call;
    };

    // Step 5 of the frame.
    void Advance();
    void StepTween(Record& r, float dt);
    void StepCall(Record& r, float dt);
    static float FinalProgress(const Record& r);
    void Begin(Record& r);
    void Apply(Record& r, float progress);
    void Finish(Record& r);
    void End(Record& r, bool complete);
    // Runs one step of `r` and turns an exception into a logged error that ends it.
    template <class F> void Guarded(Record& r, F&& step);

    Record& Allocate(Object* target, Kind kind);
    TweenHandle HandleOf(std::uint32_t slot);
    Record* Find(std::uint32_t slot, std::uint32_t generation);
    const Record* Find(std::uint32_t slot, std::uint32_t generation) const;
    // Runs `action` on every live record, in the order they were made; those made during
    // the walk are left out.
    template <class F> void ForEachLive(F&& action);
    static bool BoundTo(const Record& r, const Object* target);
    void Sweep();

    World& world_;
    std::deque<Record> records_;         // a deque: records stay put while callbacks add more
    std::vector<std::uint32_t> order_;   // slots advancing, in the order they were made
    std::vector<std::uint32_t> joining_; // made since the last advance began
    std::vector<std::uint32_t> free_;
};

} // namespace engine
