// AssetPreloader: one loader thread that prepares assets before the main thread asks for them
// (decoding a texture, reading a mesh file, parsing a scene's JSON), so that a scene's load
// frame finds them ready. Each job has a key. The main thread claims a job by its key and gets
// a ticket; the ticket's Wait() hands over the result: ready, at once; running, after it ends;
// still queued, by running the job right there (the caller then works beside the loader
// thread instead of waiting behind its queue). A ticket may be kept and waited on later (a
// texture whose pixels arrive on first use): a claimed job still runs on the loader thread.
//
// Jobs must touch nothing but what they capture and the files they read: they run on the
// loader thread. A job may queue further jobs (a scene's scan queues its textures). Clear()
// drops the unclaimed jobs and results; destruction also stops the thread after the running
// job, and a ticket whose job never ran then runs it on Wait(). No job outlives the
// preloader's thread unless a ticket holds it, and then only to run where it is waited for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class AssetPreloader {
public:
    struct Result {
        std::shared_ptr<void> asset; // null on failure
        std::string error;
    };
    using Work = std::function<Result()>;

    class Ticket;

    AssetPreloader();
    ~AssetPreloader();
    AssetPreloader(const AssetPreloader&) = delete;
    AssetPreloader& operator=(const AssetPreloader&) = delete;

    // Queues `work` under `key`; false (and nothing queued) when the key is already known.
    bool Queue(const std::string& key, Work work);
    // True when `key` is queued, running or ready and not yet claimed.
    bool Has(const std::string& key) const;
    // The job's ticket, taken off the list of known keys; nothing for an unknown key.
    std::optional<Ticket> Claim(const std::string& key);
    // Claim and Wait in one: the result, or nothing for an unknown key.
    std::optional<Result> Take(const std::string& key);
    // Drops every unclaimed job (queued or done); a running one is left to end.
    void Clear();
    // Unclaimed jobs queued or running (tests and logs).
    std::size_t Pending() const;

private:
    enum class State { Queued, Running, Done };
    struct Job {
        Work work;
        State state = State::Queued;
        Result result;
    };
    // What a job and its tickets share with the thread; `job` is guarded by `mutex`.
    struct Shared {
        std::mutex mutex;
        std::condition_variable_any changed; // a job was queued or ended, or the thread stops
    };

    void Run(std::stop_token stop);
    static Result RunSafely(const Work& work);
    static Result Wait(Shared& shared, Job& job);

    std::shared_ptr<Shared> shared_;
    std::unordered_map<std::string, std::shared_ptr<Job>> known_; // unclaimed, by key
    std::deque<std::shared_ptr<Job>> queue_;                       // to run, oldest first
    // Last, so that it stops and joins before the lists it reads are destroyed.
    std::jthread thread_;

public:
    // A claimed job. Main thread only; movable, and Wait() may be called once.
    class Ticket {
    public:
        Result Wait() { return AssetPreloader::Wait(*shared_, *job_); }
        // True when Wait() would return at once with a result made on the loader thread.
        bool Ready() const;

    private:
        friend class AssetPreloader;
        Ticket(std::shared_ptr<Shared> shared, std::shared_ptr<Job> job)
            : shared_(std::move(shared)), job_(std::move(job)) {}
        std::shared_ptr<Shared> shared_;
        std::shared_ptr<Job> job_;
    };
};

} // namespace engine
