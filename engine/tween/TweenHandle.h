// A handle to one tween or delayed call of the world's TweenManager: set its options right
// after making it (they are chainable), end it early, or ask whether it still runs. The
// handle does not own the tween; once the tween has ended every call on it does nothing.
// A handle is valid for the life of its world.
//
//   Tween::MoveLocal(knife, preSlicePos, shiftingInterval)
//       .SetEase(Ease::OutCubic)
//       .OnComplete([this] { ActionCompleted(); });
#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class TweenManager;

enum class LoopType {
    Restart, // every play runs from the start value to the end value
    Yoyo,    // plays alternate: forward, then back to the start value, ...
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Linear unless set.
    TweenHandle& SetEase(Ease ease);
    // Seconds to wait before the tween starts (and takes its start value). Only before it
    // has started; for a delayed call, the wait before its first call.
    TweenHandle& SetDelay(float seconds);
    // The number of plays, including the first; -1 (or any negative) plays without end. The
    // delay comes once, before the first play.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // After the last play (not when killed without completing, nor when its target is gone).
    TweenHandle& OnComplete(std::function<void()> callback);
    // After every step that wrote a value.
    TweenHandle& OnUpdate(std::function<void()> callback);
    // Real time ignores the time scale (a paused game still animates); game time by default.
    TweenHandle& SetRealTime(bool realTime = true);

    // Ends it now. With `complete`, a tween first jumps to its final value and runs its
    // completion callback, and a one-shot delayed call is called; a repeating call just stops.
    void Kill(bool complete = false);
    // True until it has finished, been killed or lost its target.
    bool IsActive() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}
    // Runs `edit` on the tween's record if it is still live.
    template <class F> void Edit(F&& edit) const;

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
