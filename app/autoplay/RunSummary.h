// RunSummary: what a run did, written as JSON at its end (--summary) so that scripts can
// check a headless run without reading its log. A run of the peel sandbox tells of its one
// peel (RunSummary); a run of the game tells of the levels it completed (GameSummary).
// A profiled run (--profile) adds its frame times under "timing": the only part of a summary
// that differs between two runs of the same seed, kept apart so that a comparison can drop it.
#pragma once

#include "app/autoplay/LevelTally.h"

#include "engine/core/FrameProfile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::autoplay {

struct RunSummary {
    float progress = 0.0f;    // the peeler's progress over the fruit's target (1: complete)
    int stripsThrown = 0;     // strips thrown into the bin
    int stripsLanded = 0;     // of those, the ones that came down inside it
    float longestPeel = 0.0f; // the longest continuous peel of the run
    long frames = 0;          // frames run
    std::string fruit;        // the fruit peeled; empty when the scene has none
    bool complete = false;    // progress reached 1
    std::optional<engine::FrameProfile::Percentiles> timing{}; // a profiled run's frame times
};

struct GameSummary {
    std::vector<LevelResult> levels;  // the completed levels, in the order played
    std::optional<int> storedLevel;   // the stored level number after the run; none if not stored
    std::optional<int> coins;         // the coin balance; none without a game manager
    long frames = 0;
    std::optional<engine::FrameProfile::Percentiles> timing{}; // a profiled run's frame times
};

// The summary of the running scene after `frames` frames (zeros for what the scene lacks).
RunSummary CollectRunSummary(long frames);
// The levels of `tally`, the stored level number and the balance (none without a game manager).
GameSummary CollectGameSummary(const LevelTally& tally, long frames);

// {"progress", "stripsThrown", "stripsLanded", "longestPeel", "frames", "fruit" (null when none), "complete"},
// and with frame times "timing": {"p50", "p95", "p99", "max" (ms, to the microsecond), "worstFrame"}.
nlohmann::json ToJson(const RunSummary& summary);
// {"levels": [{"level", "stars", "peelSeconds" (to the hundredth; null when none), "coins"}],
//  "storedLevel", "coins", "frames"}; what is none is null; "timing" as above.
nlohmann::json ToJson(const GameSummary& summary);

// Writes `json` to `file` at once or not at all: to a temporary file beside it, then renamed
// over it. False with `error` set when the file cannot be written.
bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& json, std::string& error);
inline bool WriteSummaryFile(const std::filesystem::path& file, const RunSummary& summary, std::string& error) {
    return WriteJsonFile(file, ToJson(summary), error);
}
inline bool WriteSummaryFile(const std::filesystem::path& file, const GameSummary& summary, std::string& error) {
    return WriteJsonFile(file, ToJson(summary), error);
}

} // namespace app::autoplay
