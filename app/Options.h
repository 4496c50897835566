// The command line of peelplate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;     // empty: the user's data directory
    std::string contentDir;  // empty: ./content, else the repository's content folder
    std::optional<std::uint64_t> seed;
    std::string scene;       // build index or scene name; empty: the boot scene (index 0)
    long frames = -1;        // -1: until the game quits
    std::string inputScript; // scripted pointer and key events for headless runs
    bool checkContent = false;
    bool printPrefs = false;
};

// Parses the command line. Returns an exit code when the program should stop at once
// (--help, a bad option), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options);

} // namespace app
