// The bookkeeping of completed levels.
#include "app/autoplay/LevelTally.h"

namespace app::autoplay {

// Records a scene's level once, in the first view that shows it ended, and from then on only
// refreshes its coin balance.
LevelTally::LevelTally(int levelsWanted, double lingerSeconds)
    : levelsWanted_(levelsWanted), lingerSeconds_(lingerSeconds) {}

bool LevelTally::Observe(const std::optional<LevelView>& view, double now) {
    if (!view) return false;
    sawLevel_ = true;
    if (view->scene != scene_) {
        scene_ = view->scene;
        levelPlaying_.reset();
        counted_ = false;
    }
    if (!view->ended) {
        levelPlaying_ = view->level;
        return false;
    }
    if (counted_) {
        // Rewards paid after the end (flying coins) belong to this level's balance.
        levels_.back().coins = view->coins;
        return false;
    }
    counted_ = true;
    // Played as level 4, the view may already say 5 at the end; the remembered 4 is stored. A
    // level first seen already ended has only the view's number.
    levels_.push_back({levelPlaying_.value_or(view->level), view->stars, view->peelSeconds, view->coins,
                       view->actions, view->zonesFilled, view->slicesLanded, view->coinsPaid});
    // Equality sets the end time once, so a further level cannot postpone it.
    if (levelsWanted_ > 0 && static_cast<int>(levels_.size()) == levelsWanted_) doneAt_ = now + lingerSeconds_;
    return true;
}

} // namespace app::autoplay
