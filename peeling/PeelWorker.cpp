// PeelWorker: the sleep-run loop of one strip mesh worker.
#include "peeling/PeelWorker.h"

#include <pthread.h>
#include <sched.h>

#include <utility>

PeelWorker::~PeelWorker() {
    // jthread's own destructor would request the stop and join as well; doing it here, while
    // the mutex and the condition are certainly alive, keeps the order plain.
    if (!thread_.joinable()) return;
    thread_.request_stop(); // wakes the wait below through its stop token
    thread_.join();
}

void PeelWorker::Wake() {
    {
        const std::lock_guard lock(mutex_);
        ++pending_;
    }
    if (!thread_.joinable()) {
        // Starting the thread also orders the writes above before its first step.
        thread_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
        return;
    }
    woken_.notify_one();
}

void PeelWorker::Run(std::stop_token stop) {
    // A batch thread does not preempt the thread that wakes it: on two cores the main thread
    // keeps its core for the rest of its frame, and the workers take whatever core is free.
    const sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // False only when a stop was requested with no wake pending.
            if (!woken_.wait(lock, stop, [this] { return pending_ > 0; })) return;
            pending_ = 0;
        }
        job_();
    }
}
