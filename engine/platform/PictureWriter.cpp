/*
 * Moves pictures from the main thread to writer threads under one mutex. A job waits in `queue_`,
 * its file name stays in `writing_` while a writer handles it, and its outcome ends in `finished_`
 * until Report runs the callback. One condition variable serves writers, TakeFrame and Finish
 * alike, so changes wake every waiter and each checks its own condition.
 */
#include "engine/platform/PictureWriter.h"

#include "engine/platform/PngEncoder.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

// At least one of each: without a writer Finish would never return once a picture was posted, and
// without a frame TakeFrame would wait forever.
PictureWriter::PictureWriter(int threads, int frames) : frames_(std::max(frames, 1)) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this](std::stop_token stop) { Run(stop); });
}

PictureWriter::~PictureWriter() {
    // Every picture asked for is still written: the run's pictures are its record.
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && writing_.empty(); });
    }
    for (std::jthread& t : threads_) t.request_stop();
    changed_.notify_all();
    threads_.clear();
}

std::unique_ptr<Texture2D> PictureWriter::TakeFrame() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !free_.empty() || made_ < frames_; });
    if (free_.empty()) {
        // `made_` counts buffers handed out too, so one that is neither posted nor given back
        // lowers the number available for good.
        ++made_;
        return std::make_unique<Texture2D>(1, 1);
    }
    std::unique_ptr<Texture2D> frame = std::move(free_.back());
    free_.pop_back();
    return frame;
}

void PictureWriter::GiveBack(std::unique_ptr<Texture2D> frame) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(frame));
    }
    changed_.notify_all();
}

void PictureWriter::Post(std::filesystem::path file, std::unique_ptr<Texture2D> frame, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(file), std::move(frame), std::move(done)});
    }
    changed_.notify_all();
}

void PictureWriter::Report() {
    // Lets a call with nothing finished return without taking the mutex.
    if (!anyFinished_.load(std::memory_order_acquire)) return;
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(mutex_);
        outcomes.swap(finished_);
        anyFinished_.store(false, std::memory_order_relaxed);
    }
    // The callbacks run on the swapped-out list with the mutex released, so one of them may call
    // back into the writer.
    for (Outcome& o : outcomes)
        if (o.done) o.done(o.file, o.error);
}

void PictureWriter::Finish() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && writing_.empty(); });
    }
    Report();
}

PictureWriter::Totals PictureWriter::TakeTotals() {
    std::lock_guard lock(mutex_);
    return std::exchange(totals_, {});
}

std::deque<PictureWriter::Job>::iterator PictureWriter::NextJob() {
    // With A, A, B queued and the first A being written, this skips the second A and returns B;
    // the second A becomes eligible once its name leaves `writing_`.
    return std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) {
        return std::find(writing_.begin(), writing_.end(), job.file) == writing_.end();
    });
}

void PictureWriter::Run(std::stop_token stop) {
    PngEncoder encoder;
    std::unique_lock lock(mutex_);
    while (true) {
        // Returns on a stop request too, even if no job is eligible.
        changed_.wait(lock, stop, [&] { return NextJob() != queue_.end(); });
        const auto next = NextJob();
        if (next == queue_.end()) return; // stopping, and nothing left to write
        Job job = std::move(*next);
        queue_.erase(next);
        writing_.push_back(job.file);
        lock.unlock();
        Write(job, encoder);
        lock.lock();
        // Removed after Write has filed the outcome, so when Finish sees both lists empty its
        // Report finds every result. The wake-up also frees a job waiting for this file name.
        writing_.erase(std::find(writing_.begin(), writing_.end(), job.file));
        changed_.notify_all();
    }
}

// Called without the lock; takes it to give the frame back and to file the outcome.
void PictureWriter::Write(Job& job, PngEncoder& encoder) {
    const auto start = std::chrono::steady_clock::now();
    const Texture2D& frame = *job.frame;
    const std::span<const std::uint8_t> png =
        encoder.Encode(frame.pixels().data(), frame.width(), frame.height(), RowOrder::BottomFirst);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The pixels are in the file's bytes now: the frame can be filled again while they are written.
    GiveBack(std::move(job.frame));
    std::string error;
    // `png` points into this thread's encoder and stays valid until its next Encode. The result is
    // not checked because an empty `error` already means success.
    ReplaceFile(job.file, png, error);
    {
        std::lock_guard lock(mutex_);
        ++totals_.pictures;
        totals_.encodeMs += ms;
        totals_.bytes += png.size();
        // The file name is copied, not moved: Run still needs it to find the entry in `writing_`.
        finished_.push_back({job.file, std::move(error), std::move(job.done)});
        anyFinished_.store(true, std::memory_order_release);
    }
}

} // namespace engine
