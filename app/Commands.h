// What peelplate does: play (in a window or headless), check the content, print the stored
// settings or the service outbox.
#pragma once

#include "app/Options.h"

namespace app {

// Sets the content and data folders and opens the log file (--events: only sets them). False
// (with a message printed) when a folder is unusable.
bool SetUpFolders(const Options& options);

int RunGame(const Options& options);
int CheckContentCommand();
int PrintPrefsCommand();
// The outbox of the data folder as JSON lines on stdout; exit 0, also when there is no outbox
// yet (said on stderr), 1 when the file cannot be read.
int PrintEventsCommand();

} // namespace app
