// A gate for tests of the durable writer: a job that holds the writer's line until the test
// opens it, so that what the test posts next is known to be queued, not yet run.
#pragma once

#include "engine/prefs/DurableWriter.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace engine::test {

class WriterGate {
public:
    // Posts the holding job at the end of `writer`'s line.
    explicit WriterGate(DurableWriter& writer, std::string key = {}) : state_(std::make_shared<State>()) {
        writer.Post(std::move(key), [state = state_] {
            std::unique_lock lock(state->mutex);
            state->entered = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        });
    }
    // Opened at the latest here: a failed assertion must not leave the writer held.
    ~WriterGate() { Open(); }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;

    void Open() {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->changed.notify_all();
    }
    // Returns once the holding job runs on the writer thread.
    void WaitUntilEntered() {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return state_->entered; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace engine::test
