// LevelTally: the bookkeeping of the levels a run completes. Each frame it is shown what the
// running level looks like (LevelView, read from the world by SceneLevel) and keeps, per
// completed level, the level number played, its stars, its peel time and the coin balance
// after it. With a wanted number of levels it says when the run has played them all, a
// moment after the last one ended. Pure: it sees only the views it is given.
#pragma once

#include "engine/math/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace app::autoplay {

// One frame's look at the level of the active scene.
struct LevelView {
    int scene = 0;              // the active scene's handle: every load gives a new one
    int level = 1;              // the level number the game holds now (it rises at completion)
    bool ended = false;         // the level driver's level end
    int stars = 0;              // the peel stage's timing stars (0 without a peel stage)
    float peelSeconds = -1.0f;  // the peel's completion time; negative until complete
    int coins = 0;              // the coin balance
    // Where a finger taps the next-level button (screen pixels from the bottom-left), while
    // the completion panel shows it and it takes clicks.
    std::optional<engine::Vector2> nextButton;
    std::vector<std::string> actions; // the action list's operations called so far, in order
    int zonesFilled = 0;              // plate zones filled so far
    int slicesLanded = 0;             // slices landed on the plate so far
    int coinsPaid = 0;                // coins the level's burst has paid so far
};

struct LevelResult {
    int level = 0;
    int stars = 0;
    float peelSeconds = -1.0f; // negative: the level ended without a peel time
    int coins = 0;             // the balance after the level
    std::vector<std::string> actions;
    int zonesFilled = 0;
    int slicesLanded = 0;
    int coinsPaid = 0;

    friend bool operator==(const LevelResult&, const LevelResult&) = default;
};

class LevelTally {
public:
    static constexpr double DEFAULT_LINGER_SECONDS = 1.0;

    // `levelsWanted` 0: no limit.
    explicit LevelTally(int levelsWanted = 0, double lingerSeconds = DEFAULT_LINGER_SECONDS);

    // One frame: `view` is the level of the active scene, none while the scene has no level
    // driver. True when a level completed in this frame. A level is counted once per scene
    // load, under the number it was played as (the game advances the number as it ends).
    bool Observe(const std::optional<LevelView>& view, double now);

    const std::vector<LevelResult>& levels() const { return levels_; }
    // A level driver was seen at least once.
    bool sawLevel() const { return sawLevel_; }
    // The wanted levels are all complete and the linger after the last has passed.
    bool Done(double now) const { return doneAt_ && now >= *doneAt_; }

private:
    int levelsWanted_;
    double lingerSeconds_;
    std::vector<LevelResult> levels_;
    int scene_ = 0;
    std::optional<int> levelPlaying_; // the number seen while the scene's level ran
    bool counted_ = false;            // the scene's level is in levels_
    bool sawLevel_ = false;
    std::optional<double> doneAt_;
};

} // namespace app::autoplay
