// Runs the routines of one world: starts them, resumes them when their waits are over,
// stops them by handle or by host. Owned by the World; main thread only.
#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. Returns an empty handle if the routine ended in that step.
    RoutineHandle Start(Component* host, Routine routine, std::uint32_t parent = 0);
    void Stop(RoutineHandle handle);
    // Stops every routine whose host is `host` (deactivation, destruction).
    void StopAll(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    int count() const;

    // Step 4 of the frame: resumes every routine whose wait is over.
    void Tick(std::int64_t frame, double gameTime, double realTime);

    // Stops everything (world teardown).
    void Clear();

private:
    struct Entry {
        std::uint32_t id = 0;
        Routine::Handle handle;
        const Component* host = nullptr;
        std::uint32_t parent = 0; // the routine awaiting this one, if any
        bool running = false;
        bool stopRequested = false;
    };

    Entry* Find(std::uint32_t id);
    const Entry* Find(std::uint32_t id) const;
    // Resumes one step; ends the routine if it finished, failed or was stopped meanwhile.
    void Resume(std::uint32_t id);
    bool WaitOver(const Routine::promise_type& p, std::int64_t frame, double gameTime,
                  double realTime) const;
    void Finish(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> stopAllScratch_; // StopAll's list, kept for its capacity
    std::uint32_t nextId_ = 1;
    std::int64_t frame_ = 0;
    bool compactPending_ = false;
};

} // namespace engine
