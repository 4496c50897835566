// DurableWriter: one long-lived thread that runs durable writes (a settings file replaced with
// its syncs, an outbox commit) in the order they were posted, so that the frame that stores
// player data does not wait for the disk. Jobs run one at a time, oldest first; a job posted
// with a key replaces a queued job of the same key that has not started (a newer snapshot of
// the same file makes the older one pointless), keeping the older one's place in the line so
// that whatever was posted after it still lands after what it wrote.
//
// Jobs touch only what they capture; whatever they report goes back to the main thread
// through their own synchronised slots (the log is not thread-safe). Drain() waits for every
// job posted before it. The destructor runs what is still queued, then joins the thread.
//
// Shared() is the process-wide writer for the stored settings and the outbox: one line for
// both keeps "the stored values are on disk before the outside services are told" true.
// Its holders keep it alive, so the last one to go drains it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class DurableWriter {
public:
    using Job = std::function<void()>;

    DurableWriter();
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Queues `job`; with a non-empty `key`, a queued job of the same key not yet started is
    // replaced in its place instead.
    void Post(std::string key, Job job);
    // Returns once every job posted before the call has run.
    void Drain();
    // Jobs queued or running (tests and logs).
    std::size_t Pending() const;

    static std::shared_ptr<DurableWriter> Shared();

private:
    struct Entry {
        std::string key;
        Job job;
        std::uint64_t ticket = 0;
    };

    void Run(std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Entry> queue_;
    std::uint64_t lastTicket_ = 0; // the newest job posted
    std::uint64_t doneTicket_ = 0; // the newest job finished (jobs finish in ticket order)
    bool running_ = false;
    bool started_ = false; // the thread has reached its first wait
    // Last, so that it stops and joins before the queue it reads is destroyed.
    std::jthread thread_;
};

} // namespace engine
