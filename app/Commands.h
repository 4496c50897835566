// What peelplate does: play (in a window or headless), check the content, print the stored settings.
#pragma once

#include "app/Options.h"

namespace app {

// Sets the content and data folders and opens the log file. False (with a message printed)
// when a folder is unusable.
bool SetUpFolders(const Options& options);

int RunGame(const Options& options);
int CheckContentCommand();
int PrintPrefsCommand();

} // namespace app
