#include "engine/content/AssetPreloader.h"

#include <exception>
#include <utility>

namespace engine {

AssetPreloader::AssetPreloader() : thread_([this](std::stop_token stop) { Run(stop); }) {}

AssetPreloader::~AssetPreloader() {
    thread_.request_stop();
    Clear();
    // thread_ joins as the last member to go.
}

bool AssetPreloader::Queue(const std::string& key, Work work) {
    {
        std::lock_guard lock(mutex_);
        if (Find(key) != jobs_.end()) return false;
        jobs_.push_back({key, std::move(work), State::Queued, {}});
    }
    wake_.notify_one();
    return true;
}

bool AssetPreloader::Has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return Find(key) != jobs_.end();
}

std::optional<AssetPreloader::Result> AssetPreloader::Take(const std::string& key) {
    std::unique_lock lock(mutex_);
    auto job = Find(key);
    if (job == jobs_.end()) return std::nullopt;
    if (job->state == State::Queued) {
        // Nobody has started it: cheaper to run it here than to wait behind the queue.
        Work work = std::move(job->work);
        jobs_.erase(job);
        lock.unlock();
        return RunSafely(work);
    }
    // Iterators of a std::list stay valid while other jobs come and go.
    finished_.wait(lock, [&] { return job->state == State::Done; });
    Result result = std::move(job->result);
    jobs_.erase(job);
    return result;
}

void AssetPreloader::Clear() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A running job is left to end (the thread writes its result); it may queue more,
        // which the next round drops.
        bool running = false;
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if (it->state == State::Running) {
                running = true;
                ++it;
            } else {
                it = jobs_.erase(it);
            }
        }
        if (!running) return;
        finished_.wait(lock);
    }
}

std::size_t AssetPreloader::Pending() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Job& job : jobs_) n += job.state != State::Done;
    return n;
}

void AssetPreloader::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        auto job = jobs_.begin();
        while (job != jobs_.end() && job->state != State::Queued) ++job;
        if (job == jobs_.end()) {
            wake_.wait(lock, stop, [&] {
                for (const Job& j : jobs_)
                    if (j.state == State::Queued) return true;
                return false;
            });
            continue;
        }
        job->state = State::Running;
        Work work = std::move(job->work);
        lock.unlock();
        // The job may queue more work, which takes the lock: it runs unlocked.
        Result result = RunSafely(work);
        work = nullptr; // what the job captured goes here, on this thread, outside the lock
        lock.lock();
        job->result = std::move(result);
        job->state = State::Done;
        finished_.notify_all();
    }
}

AssetPreloader::JobList::iterator AssetPreloader::Find(const std::string& key) {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
        if (it->key == key) return it;
    return jobs_.end();
}

AssetPreloader::JobList::const_iterator AssetPreloader::Find(const std::string& key) const {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
        if (it->key == key) return it;
    return jobs_.end();
}

AssetPreloader::Result AssetPreloader::RunSafely(const Work& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    } catch (...) {
        return {nullptr, "unknown failure"};
    }
}

} // namespace engine
