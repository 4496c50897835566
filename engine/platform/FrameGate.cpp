// The hold between two headless frames: polled at a millisecond, at most until the cap.
#include "engine/platform/FrameGate.h"

#include "engine/core/Log.h"

#include <chrono>
#include <thread>

namespace engine {

// Arms one hold, replacing any still waiting; nothing blocks until Pass().
void FrameGate::HoldUntil(std::function<bool()> done, double capSeconds, std::string late) {
    done_ = std::move(done);
    capSeconds_ = capSeconds;
    late_ = std::move(late);
}

void FrameGate::SetRealTime(bool realTime) {
    realTime_ = realTime;
    // Switching to real time drops a pending hold, so the next Pass() returns at once.
    if (realTime_) done_ = nullptr;
}

bool FrameGate::Pass() {
    if (!done_) return true;
    // The condition is taken out first, so each hold serves one Pass(), even when it times out.
    const std::function<bool()> done = std::move(done_);
    done_ = nullptr;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capSeconds_));
    // The condition is tested before the deadline, so one that is already true passes even with a
    // cap of 0.
    while (!done()) {
        if (Clock::now() >= deadline) {
            Log::Warning(late_);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace engine
