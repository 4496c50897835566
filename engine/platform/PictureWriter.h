// PictureWriter: encodes and writes frames as PNG files on writer threads, so that the frame
// that takes a picture pays only for reading its pixels back. The main thread takes a frame
// buffer (TakeFrame), reads the pixels into it and posts it with its file; a writer encodes it
// (PngEncoder), gives the buffer back and writes the file. At most `frames` buffers exist: when
// every one is queued or being written, TakeFrame waits for the next to come back, so memory
// stays bounded however fast pictures are asked for. Buffers are reused (no allocation, no fill
// per picture once they exist).
//
// Outcomes come back to the thread that calls Report or Finish (the main thread: the log is not
// thread-safe), each with its `done` callback. Two pictures posted for the same file are written
// in the order posted. The destructor writes what is still queued, then joins the writers; the
// outcomes not reported by then are dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture2D;

class PictureWriter {
public:
    // `error` is empty when the file was written.
    using Done = std::function<void(const std::filesystem::path& file, const std::string& error)>;
    struct Totals {
        long pictures = 0;       // encoded (written or not)
        double encodeMs = 0.0;   // summed over them, on the writer threads
        std::uint64_t bytes = 0; // of the PNG files
    };

    PictureWriter(int threads, int frames);
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // A frame buffer to fill (its size is whatever it last held); waits while none is free.
    std::unique_ptr<Texture2D> TakeFrame();
    // Hands back a frame that is not to be written (the read failed).
    void GiveBack(std::unique_ptr<Texture2D> frame);
    // Queues `frame` (rows bottom first, as read back) to be written to `file`.
    void Post(std::filesystem::path file, std::unique_ptr<Texture2D> frame, Done done);

    // Runs the callbacks of the pictures finished since the last call, on this thread.
    void Report();
    // Waits until every picture posted is written (or failed), then reports.
    void Finish();
    // The totals since the last call, reset.
    Totals TakeTotals();

private:
    struct Job {
        std::filesystem::path file;
        std::unique_ptr<Texture2D> frame;
        Done done;
    };
    struct Outcome {
        std::filesystem::path file;
        std::string error;
        Done done;
    };

    void Run(std::stop_token stop);
    // The oldest queued job whose file no writer is writing; end() when none.
    std::deque<Job>::iterator NextJob();
    void Write(Job& job, class PngEncoder& encoder);

    const int frames_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<std::unique_ptr<Texture2D>> free_;
    int made_ = 0;
    std::deque<Job> queue_;
    std::vector<std::filesystem::path> writing_;
    std::vector<Outcome> finished_;
    std::atomic<bool> anyFinished_{false};
    Totals totals_;
    // Last, so that they stop and join before what they use is destroyed.
    std::vector<std::jthread> threads_;
};

} // namespace engine
