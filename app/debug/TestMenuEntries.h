// The test menu's entries: what each does to the running game. Entries that need a level
// (peel, actions, levels) do nothing outside one; the A/B entry appears in QA builds and
// with --debug-menu.
#pragma once

#include "app/debug/DebugOverlay.h"

#include <vector>

namespace app {

std::vector<DebugOverlay::Entry> TestMenuEntries(bool withABPanel);

// Empties the stored settings and starts the game over from level 1 with a fresh balance
// and consent (the consent module's and the game manager's values in memory go too).
void ClearStoredSettings();

} // namespace app
