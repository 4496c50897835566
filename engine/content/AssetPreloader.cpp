#include "engine/content/AssetPreloader.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

AssetPreloader::AssetPreloader()
    : shared_(std::make_shared<Shared>()), thread_([this](std::stop_token stop) { Run(stop); }) {}

// The thread stops after its running job and is joined (thread_ goes first); queued jobs that
// a ticket holds run where the ticket is waited on.
AssetPreloader::~AssetPreloader() = default;

bool AssetPreloader::Queue(const std::string& key, Work work) {
    {
        std::lock_guard lock(shared_->mutex);
        if (known_.count(key)) return false;
        auto job = std::make_shared<Job>();
        job->work = std::move(work);
        known_.emplace(key, job);
        queue_.push_back(std::move(job));
    }
    shared_->changed.notify_all();
    return true;
}

bool AssetPreloader::Has(const std::string& key) const {
    std::lock_guard lock(shared_->mutex);
    return known_.count(key) != 0;
}

std::optional<AssetPreloader::Ticket> AssetPreloader::Claim(const std::string& key) {
    std::lock_guard lock(shared_->mutex);
    const auto it = known_.find(key);
    if (it == known_.end()) return std::nullopt;
    Ticket ticket(shared_, std::move(it->second));
    known_.erase(it);
    return ticket;
}

std::optional<AssetPreloader::Result> AssetPreloader::Take(const std::string& key) {
    std::optional<Ticket> ticket = Claim(key);
    if (!ticket) return std::nullopt;
    return ticket->Wait();
}

void AssetPreloader::Clear() {
    std::lock_guard lock(shared_->mutex);
    // Claimed jobs stay queued: their tickets still wait for them.
    std::erase_if(queue_, [&](const std::shared_ptr<Job>& job) {
        return std::any_of(known_.begin(), known_.end(), [&](const auto& entry) { return entry.second == job; });
    });
    known_.clear();
}

std::size_t AssetPreloader::Pending() const {
    std::lock_guard lock(shared_->mutex);
    return std::size_t(std::count_if(known_.begin(), known_.end(),
                                     [](const auto& entry) { return entry.second->state != State::Done; }));
}

AssetPreloader::Result AssetPreloader::Wait(Shared& shared, Job& job) {
    std::unique_lock lock(shared.mutex);
    if (job.state == State::Queued) {
        // Nobody has started it: cheaper to run it here than to wait behind the queue (and
        // the only way once the thread has stopped). The thread skips a job that is not queued.
        job.state = State::Running;
        Work work = std::move(job.work);
        lock.unlock();
        Result result = RunSafely(work);
        lock.lock();
        job.state = State::Done;
        return result;
    }
    shared.changed.wait(lock, [&] { return job.state == State::Done; });
    return std::move(job.result);
}

void AssetPreloader::Run(std::stop_token stop) {
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    while (!stop.stop_requested()) {
        while (!queue_.empty() && queue_.front()->state != State::Queued) queue_.pop_front();
        if (queue_.empty()) {
            shared.changed.wait(lock, stop, [&] { return !queue_.empty(); });
            continue;
        }
        // Held here while it runs: Clear() may forget it meanwhile.
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        job->state = State::Running;
        Work work = std::move(job->work);
        lock.unlock();
        // The job may queue more work, which takes the lock: it runs unlocked.
        Result result = RunSafely(work);
        work = nullptr; // what the job captured goes here, on this thread, outside the lock
        lock.lock();
        job->result = std::move(result);
        job->state = State::Done;
        shared.changed.notify_all();
    }
}

bool AssetPreloader::Ticket::Ready() const {
    std::lock_guard lock(shared_->mutex);
    return job_->state == State::Done;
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
