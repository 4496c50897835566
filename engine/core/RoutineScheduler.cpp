#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace detail {

void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> predicate) {
    Routine::promise_type& p = h.promise();
    p.wait = kind;
    p.until = until;
    p.predicate = std::move(predicate);
    p.suspendedAtFrame = World::Current().time().frameCount;
}

double GameTimeNow() { return World::Current().time().time; }
double RealTimeNow() { return World::Current().time().realtimeSinceStartup; }

} // namespace detail

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    World& world = World::Current();
    RoutineScheduler& scheduler = world.routines();
    const std::uint32_t parentId = parent.promise().entry;
    // The child runs on the parent's host; the scheduler knows it by the parent's id.
    const RoutineHandle childHandle = scheduler.Start(nullptr, std::move(child), parentId);
    if (!childHandle) return false; // finished in its first step: go straight on
    detail::SetWait(parent, WaitKind::Child);
    parent.promise().child = childHandle.id;
    return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine, std::uint32_t parent) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const Component* owner = host;
    if (parent != 0) {
        const Entry* p = Find(parent);
        owner = p ? p->host : nullptr;
    }
    const std::uint32_t id = nextId_++;
    h.promise().entry = id;
    entries_.push_back({id, h, owner, parent});
    Resume(id);
    return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e) return;
    if (e->running) {
        // Destroying a frame that is executing is undefined: end it when it suspends.
        e->stopRequested = true;
        return;
    }
    Finish(*e);
}

void RoutineScheduler::StopAll(const Component* host) {
    // Collect first: finishing an entry may stop its children and touch the list. The list is
    // borrowed from the scheduler for its capacity (a nested call finds it empty and makes its
    // own), so deactivating pooled objects every frame allocates nothing.
    std::vector<std::uint32_t> ids = std::move(stopAllScratch_);
    ids.clear();
    for (const Entry& e : entries_)
        if (e.id != 0 && e.host == host) ids.push_back(e.id);
    for (std::uint32_t id : ids) Stop({id});
    ids.clear();
    if (ids.capacity() > stopAllScratch_.capacity()) stopAllScratch_ = std::move(ids);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->stopRequested;
}

int RoutineScheduler::count() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& e) { return e.id != 0 && !e.stopRequested; }));
}

void RoutineScheduler::Tick(std::int64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    // Routines started during this pass wait for the next frame's pass.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= entries_.size()) break;
        const Entry e = entries_[i];
        if (e.id == 0 || e.running || e.stopRequested) continue;
        if (!WaitOver(e.handle.promise(), frame, gameTime, realTime)) continue;
        Resume(e.id);
    }
    Compact();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_)
        if (e.id != 0 && e.handle) e.handle.destroy();
    entries_.clear();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint32_t id) {
    if (id == 0) return nullptr;
    for (Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint32_t id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Resume(std::uint32_t id) {
    Routine::Handle h;
    if (Entry* e = Find(id)) {
        e->running = true;
        h = e->handle;
    } else {
        return;
    }
    h.promise().wait = WaitKind::None;
    h.promise().predicate = nullptr;
    h.resume();
    // The routine may have started others: the vector may have moved.
    Entry* e = Find(id);
    if (!e) return;
    e->running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error("Routine failed: {}", ex.what());
        } catch (...) {
            Log::Error("Routine failed with an unknown exception");
        }
        Finish(*e);
        return;
    }
    if (h.done() || e->stopRequested) Finish(*e);
}

bool RoutineScheduler::WaitOver(const Routine::promise_type& p, std::int64_t frame,
                                double gameTime, double realTime) const {
    if (frame <= p.suspendedAtFrame) return false;
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    case WaitKind::GameTime: return gameTime >= p.until;
    case WaitKind::RealTime: return realTime >= p.until;
    case WaitKind::Until: return !p.predicate || p.predicate();
    case WaitKind::While: return !p.predicate || !p.predicate();
    case WaitKind::Child: return !IsRunning({p.child});
    }
    return true;
}

void RoutineScheduler::Finish(Entry& e) {
    const std::uint32_t id = e.id;
    Routine::Handle h = e.handle;
    e.id = 0;
    e.handle = {};
    compactPending_ = true;
    if (h) h.destroy();
    // A stopped parent takes the child it awaits with it.
    std::vector<std::uint32_t> children;
    for (const Entry& c : entries_)
        if (c.id != 0 && c.parent == id) children.push_back(c.id);
    for (std::uint32_t c : children) Stop({c});
}

void RoutineScheduler::Compact() {
    if (!compactPending_) return;
    if (std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.running; }))
        return; // a routine is mid-step further up the stack; compact next time
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    compactPending_ = false;
}

} // namespace engine
