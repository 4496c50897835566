// AssetPreloader: one loader thread that prepares assets before the main thread asks for them
// (decoding a texture, parsing a mesh file or a scene's JSON), so that a scene's load frame
// finds them ready. Each job has a key; the main thread takes a job's result by its key:
// ready, it is handed over at once; running, the taker waits for it; still queued, the taker
// runs it itself (the load frame then works beside the loader thread instead of waiting for
// it). A result is handed over once.
//
// Jobs must touch nothing but what they capture and the files they read: they run on the
// loader thread. A job may queue further jobs (a scene's scan queues its textures). The thread
// lives as long as the preloader; Clear() and destruction drop queued jobs and wait for the
// running one, so no job outlives the preloader.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class AssetPreloader {
public:
    struct Result {
        std::shared_ptr<void> asset; // null on failure
        std::string error;
    };
    using Work = std::function<Result()>;

    AssetPreloader();
    ~AssetPreloader();
    AssetPreloader(const AssetPreloader&) = delete;
    AssetPreloader& operator=(const AssetPreloader&) = delete;

    // Queues `work` under `key`; false (and nothing queued) when the key is already known.
    bool Queue(const std::string& key, Work work);
    // True when `key` is queued, running or ready and not yet taken.
    bool Has(const std::string& key) const;
    // The job's result, waiting for it or running it here as needed; nothing for an unknown key.
    std::optional<Result> Take(const std::string& key);
    // Drops every queued job and every result not taken; waits for a running job to end.
    void Clear();
    // Jobs queued or running (for tests and the run's log).
    std::size_t Pending() const;

private:
    enum class State { Queued, Running, Done };
    struct Job {
        std::string key;
        Work work;
        State state = State::Queued;
        Result result;
    };
    using JobList = std::list<Job>;

    void Run(std::stop_token stop);
    JobList::iterator Find(const std::string& key);
    JobList::const_iterator Find(const std::string& key) const;
    static Result RunSafely(const Work& work);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;     // the loader thread: a job was queued, or stop
    std::condition_variable_any finished_; // takers and Clear(): a running job ended
    JobList jobs_;
    // Last, so that it stops and joins before the lists it reads are destroyed.
    std::jthread thread_;
};

} // namespace engine
