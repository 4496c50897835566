// FrameProfile: phase marks, percentiles and the CSV.
#include "engine/core/FrameProfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <numeric>

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// An empty function falls back to SteadySeconds, so BeginFrame and Mark can call now_ without a
// check.
FrameProfile::FrameProfile(std::function<double()> now) : now_(now ? std::move(now) : SteadySeconds) {
    rows_.reserve(1 << 16); // an hour at 60 Hz is about 200,000 frames; most runs are far shorter
}

void FrameProfile::BeginFrame() {
    // Row{} zeroes the phases, so Mark and Add can accumulate with +=, and a phase marked twice in
    // a frame gets the sum.
    rows_.push_back(Row{});
    lastMark_ = now_();
}

void FrameProfile::Mark(Phase phase) {
    const double t = now_();
    if (!rows_.empty()) rows_.back()[phase] += t - lastMark_;
    // Moves on even when there is no row, so the next mark measures only its own stretch.
    lastMark_ = t;
}

// Leaves lastMark_ alone: the time was measured by the caller and must not shift the marks.
void FrameProfile::Add(Phase phase, double seconds) {
    if (!rows_.empty()) rows_.back()[phase] += seconds;
}

double FrameProfile::FrameMilliseconds(std::size_t frame) const {
    const Row& row = rows_[frame];
    return std::accumulate(row.begin(), row.end(), 0.0) * 1000.0;
}

FrameProfile::Percentiles FrameProfile::FramePercentiles() const {
    Percentiles p;
    if (rows_.empty()) return p;
    std::vector<double> times(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) times[i] = FrameMilliseconds(i);
    // Must come before the sort, which loses the link between a time and its frame. Among equal
    // times the earliest frame wins.
    p.worstFrame = long(std::max_element(times.begin(), times.end()) - times.begin()) + 1;
    std::sort(times.begin(), times.end());
    // Nearest rank: the smallest time that at least `share` of the frames do not exceed.
    const auto rank = [&times](double share) {
        // With 10 frames, a share of 0.95 gives ceil(9.5) = 10, so the last sorted time, while
        // 0.50 gives rank 5 at index 4.
        const auto k = std::size_t(std::ceil(share * double(times.size())));
        return times[std::clamp<std::size_t>(k, 1, times.size()) - 1];
    };
    p.p50 = rank(0.50);
    p.p95 = rank(0.95);
    p.p99 = rank(0.99);
    p.max = times.back();
    return p;
}

bool FrameProfile::WriteCsv(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = fmt::format("Cannot write the frame profile {0}", file.string());
        return false;
    }
    out << "frame";
    for (std::string_view name : PHASE_NAMES) out << ',' << name << "_ms";
    out << ",total_ms\n";
    for (std::size_t f = 0; f < rows_.size(); ++f) {
        out << f + 1;
        for (int phase = 0; phase < PHASE_COUNT; ++phase)
            out << fmt::format(",{:.4f}", Milliseconds(f, Phase(phase)));
        out << fmt::format(",{:.4f}\n", FrameMilliseconds(f));
    }
    // Pushes out buffered rows so that a late write error, such as a full disk, shows in the check
    // below.
    out.flush();
    if (!out) {
        error = fmt::format("Cannot write the frame profile {0}", file.string());
        return false;
    }
    return true;
}

} // namespace engine
