// peelplate: the game's executable.
#include "app/Commands.h"
#include "app/GameTypes.h"
#include "app/Options.h"

// Runs one command or the game: a non-negative code from parsing ends the program, and folders and
// types are set up before anything uses them.
int main(int argc, char** argv) {
    app::Options options;
    if (const int code = app::ParseOptions(argc, argv, options); code >= 0) return code;
    if (!app::SetUpFolders(options)) return 1;
    app::RegisterGameTypes();
    if (options.checkContent) return app::CheckContentCommand();
    if (options.printPrefs) return app::PrintPrefsCommand();
    if (options.printEvents) return app::PrintEventsCommand();
    return app::RunGame(options);
}
