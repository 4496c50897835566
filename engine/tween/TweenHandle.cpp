/*
 * Every method goes through Edit, which looks the record up by slot and generation and runs the
 * change only while it is live. Setters return the handle even when nothing was changed, so
 * chaining works on an empty one.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

namespace engine {

template <class F> void TweenHandle::Edit(F&& edit) const {
    // Found again each time: a handle may be kept after its tween has ended.
    if (!manager_) return;
    if (auto* record = manager_->Find(slot_, generation_)) edit(*record);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    Edit([&](auto& r) { r.ease = ease; });
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    Edit([&](auto& r) {
        // A delayed call never sets started, so for a repeating call this also replaces the wait
        // before its next call.
        if (!r.started) r.delay = std::max(seconds, 0.0f);
    });
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    Edit([&](auto& r) {
        // For example -5 becomes -1, 0 becomes 1 and 3 stays 3.
        r.loops = count < 0 ? -1 : std::max(count, 1);
        r.loopType = type;
    });
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    Edit([&](auto& r) { r.onComplete = std::move(callback); });
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    Edit([&](auto& r) { r.onUpdate = std::move(callback); });
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    Edit([&](auto& r) { r.realTime = realTime; });
    return *this;
}

void TweenHandle::Kill(bool complete) {
    Edit([&](auto& r) { manager_->End(r, complete); });
}

bool TweenHandle::IsActive() const {
    bool active = false;
    // A record stays live until the next advance notices its lost target, so the target is tested
    // here as well.
    Edit([&](const auto& r) { active = !r.bound || r.target; });
    return active;
}

} // namespace engine
