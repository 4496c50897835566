// FrameProfile: how long each phase of every frame took, for `--profile`. The world marks the
// end of each phase of its step (World::SetProfile); the frame loop adds the wait for the GPU
// after presenting. Rows are kept in memory for the run and written as CSV at its end, with
// the frame-time percentiles a run's summary reports. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameProfile {
public:
    // The phases of a frame, in the order the world runs them.
    enum Phase {
        INPUT,        // input poll and the pointer pass
        FIXED,        // fixed steps with their physics
        UPDATE,       // starts and updates
        ROUTINES,     // stepwise routines
        TWEENS,       // tweens and delayed calls
        LATE_UPDATE,  // late updates
        RENDER,       // render submit (and captures)
        END_OF_FRAME, // deferred destroys, scene loads, settings flush
        GPU_WAIT,     // presenting the frame (the window only)
        PHASE_COUNT
    };
    // Column names of the CSV, one per phase.
    static constexpr std::array<std::string_view, PHASE_COUNT> PHASE_NAMES = {
        "input", "fixed", "update", "routines", "tweens", "late_update", "render", "end_of_frame", "gpu_wait"};

    struct Percentiles {
        double p50 = 0.0, p95 = 0.0, p99 = 0.0, max = 0.0; // milliseconds, whole frames
        long worstFrame = 0;                               // 1-based frame of the maximum
    };

    // `now` gives seconds on a steady clock; the default is std::chrono::steady_clock.
    explicit FrameProfile(std::function<double()> now = {});

    // The world's marks: BeginFrame at the start of a step, then Mark at the end of each phase,
    // which is credited with the time since the previous mark.
    void BeginFrame();
    void Mark(Phase phase);
    // Adds time measured outside the step to the last frame's phase (the GPU wait).
    void Add(Phase phase, double seconds);

    std::size_t frameCount() const { return rows_.size(); }
    // Milliseconds of one phase of a frame (0-based), and of the whole frame.
    double Milliseconds(std::size_t frame, Phase phase) const { return rows_[frame][phase] * 1000.0; }
    double FrameMilliseconds(std::size_t frame) const;
    // Nearest-rank percentiles of the frame times; all zero without frames.
    Percentiles FramePercentiles() const;
    // "frame,<phase>_ms...,total_ms", then one line per frame. False with a message on failure.
    bool WriteCsv(const std::filesystem::path& file, std::string& error) const;

private:
    using Row = std::array<double, PHASE_COUNT>; // seconds
    std::function<double()> now_;
    std::vector<Row> rows_;
    double lastMark_ = 0.0;
};

} // namespace engine
