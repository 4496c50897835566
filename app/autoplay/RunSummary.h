// RunSummary: what a run of the peel did, written as JSON at its end (--summary) so that
// scripts can check a headless run without reading its log.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace app::autoplay {

struct RunSummary {
    float progress = 0.0f;    // the peeler's progress over the fruit's target (1: complete)
    int stripsThrown = 0;     // strips thrown into the bin
    float longestPeel = 0.0f; // the longest continuous peel of the run
    long frames = 0;          // frames run
    std::string fruit;        // the fruit peeled; empty when the scene has none
    bool complete = false;    // progress reached 1
};

// The summary of the running scene after `frames` frames (zeros for what the scene lacks).
RunSummary CollectRunSummary(long frames);

// {"progress", "stripsThrown", "longestPeel", "frames", "fruit" (null when none), "complete"}.
nlohmann::json ToJson(const RunSummary& summary);

// Writes the summary to `file` at once or not at all: to a temporary file beside it, then
// renamed over it. False with `error` set when the file cannot be written.
bool WriteSummaryFile(const std::filesystem::path& file, const RunSummary& summary, std::string& error);

} // namespace app::autoplay
