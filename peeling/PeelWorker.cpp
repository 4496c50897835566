// PeelWorker: the sleep-run loop of one strip mesh worker.
#include "peeling/PeelWorker.h"

#include <pthread.h>
#include <sched.h>

PeelWorker::~PeelWorker() {
    if (!thread_.joinable()) return;
    word_.fetch_or(STOP, std::memory_order_release);
    word_.notify_one();
    thread_.join();
}

void PeelWorker::Wake() {
    word_.fetch_add(WAKE, std::memory_order_release);
    if (!thread_.joinable()) {
        // The thread reads the word before its first sleep, so this wake is not missed.
        thread_ = std::thread([this] { Run(); });
        return;
    }
    word_.notify_one(); // a system call only while a thread sleeps on the word
}

void PeelWorker::Run() {
    // A batch thread does not preempt the thread that wakes it: on two cores the main thread
    // keeps its core for the rest of its frame, and the workers take whatever core is free.
    const sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
    std::uint32_t done = 0; // the wakes taken up so far, in steps of WAKE
    while (true) {
        const std::uint32_t word = word_.load(std::memory_order_acquire);
        if ((word & ~STOP) != done) {
            done = word & ~STOP; // every wake up to here is served by this one run
            job_();
            continue;
        }
        if (word & STOP) return;
        word_.wait(word, std::memory_order_acquire);
    }
}
