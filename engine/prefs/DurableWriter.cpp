// The writer thread: a FIFO of jobs with in-place replacement by key, drained on demand and
// on destruction.
#include "engine/prefs/DurableWriter.h"

#include <algorithm>
#include <unistd.h>

namespace engine {

DurableWriter::DurableWriter() : thread_([this](std::stop_token stop) { Run(stop); }) {
    // Returns only once the thread waits for work: a thread still starting up allocates, and a
    // fork (the crash tests) taken at that moment would hand the child an allocator locked for
    // good.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
}

DurableWriter::~DurableWriter() {
    // Everything posted is still written: a pending write is player data.
    Drain();
    thread_.request_stop();
    changed_.notify_all();
    thread_.join();
}

void DurableWriter::Post(std::string key, Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!key.empty()) {
            const auto same = std::find_if(queue_.begin(), queue_.end(),
                                           [&](const Entry& e) { return e.key == key; });
            if (same != queue_.end()) {
                same->job = std::move(job);
                return;
            }
        }
        queue_.push_back({std::move(key), std::move(job), ++lastTicket_});
    }
    changed_.notify_all();
}

void DurableWriter::Drain() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = lastTicket_;
    changed_.wait(lock, [&] { return doneTicket_ >= target; });
}

std::size_t DurableWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

void DurableWriter::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    started_ = true;
    changed_.notify_all();
    while (true) {
        changed_.wait(lock, stop, [&] { return !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and nothing left to write
        std::uint64_t ticket = 0;
        {
            Entry entry = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            lock.unlock();
            entry.job();
            ticket = entry.ticket;
        } // the entry and what its job captured are freed before it is reported done: once
          // Drain returns, this thread touches nothing but its own lock
        lock.lock();
        running_ = false;
        doneTicket_ = ticket;
        changed_.notify_all();
    }
}

std::shared_ptr<DurableWriter> DurableWriter::Shared() {
    static std::shared_ptr<DurableWriter> writer;
    static pid_t owner = 0;
    if (writer && owner != ::getpid()) {
        // A forked child (the crash tests) has the parent's writer without its thread: that copy
        // can neither run a job nor be joined, so it is let go without being destroyed.
        [[maybe_unused]] auto* forgotten =
            std::make_unique<std::shared_ptr<DurableWriter>>(std::move(writer)).release();
    }
    if (!writer) {
        writer = std::make_shared<DurableWriter>();
        owner = ::getpid();
    }
    return writer;
}

} // namespace engine
