// PeelWorker: one long-lived thread that runs a fixed job each time it is woken. The strip
// mesh job has two of them (one per layer), so that a rebuild costs a wake-up instead of
// starting and joining two threads (about 100 µs of the main thread per job).
//
// The thread starts on the first Wake and lives until the worker is destroyed; its destructor
// asks it to stop, wakes it and joins it (a job that is running is finished first). Wake is
// called on one thread only (the main thread). A wake-up orders every write the waking thread
// made before it ahead of the job's run (the hand-over goes through a mutex). The job reports
// its own completion; the worker only runs it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>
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
    void Run(std::stop_token stop);

    Job job_;
    std::mutex mutex_;
    std::condition_variable_any woken_;
    int pending_ = 0; // wakes not yet taken up by the thread; guarded by mutex_
    // Last, so that it is stopped and joined before the members it uses go.
    std::jthread thread_;
};
