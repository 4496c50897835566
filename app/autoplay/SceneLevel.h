// What a player can tell of the level in the active scene: whether it has ended, the stars
// and time of its peel, the coin counter, and the next-level button once the completion
// panel shows it. Read each frame by the bot (to know when to tap) and by the run's level
// tally; it reads the world and changes nothing.
#pragma once

#include "app/autoplay/LevelTally.h"

#include <optional>

namespace app::autoplay {

// The level of the active scene, or none while the scene has no level driver (the boot
// scene, the peel sandbox).
std::optional<LevelView> SceneLevel();

} // namespace app::autoplay
