// PeelWorker: one long-lived thread that runs a fixed job each time it is woken. The strip
// mesh job has two of them (one per layer), so that a rebuild costs a wake-up instead of
// starting and joining two threads (about 100 µs of the main thread per job).
//
// The thread starts on the first Wake and lives until the worker is destroyed; its destructor
// asks it to stop, wakes it and joins it (a job that is running, or was asked for, is
// finished first). Wake is called on one thread only (the main thread). The hand-over is one
// atomic word the thread sleeps on (a futex through std::atomic wait/notify, no mutex): a wake
// adds to it with release ordering and the thread reads it with acquire ordering, which orders
// every write the waking thread made before the wake ahead of the job's run. The job reports
// its own completion; the worker only runs it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class PeelWorker {
public:
    using Job = void (*)();

    explicit PeelWorker(Job job) : job_(job) {}
    ~PeelWorker();
    PeelWorker(const PeelWorker&) = delete;
    PeelWorker& operator=(const PeelWorker&) = delete;

    // Runs the job once more on the worker's thread, starting the thread on first use. Wakes
    // that come while the job runs are not lost: the job runs again afterwards.
    void Wake();
    // The thread has been started (it then lives until the worker is destroyed).
    bool Started() const { return thread_.joinable(); }

private:
    // The word counts wakes in steps of WAKE; its lowest bit asks the thread to stop.
    static constexpr std::uint32_t STOP = 1;
    static constexpr std::uint32_t WAKE = 2;

    void Run();

    Job job_;
    std::atomic<std::uint32_t> word_{0};
    // Last, so that it is joined before the members it uses go.
    std::thread thread_;
};
