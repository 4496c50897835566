// The command line of peelplate.
#pragma once

#include <cstddef>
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
    bool autoplay = false;   // a bot plays with pointer events, like a finger
    int levels = 0;          // stop a moment after this many completed levels; 0: no limit
    std::string summary;     // JSON file written at the end of the run
    std::string profile;     // CSV of each frame's phase times, written at the end of the run
    bool renderPasses = false; // time each render pass (waits for the GPU after each)
    std::string fruit;       // the peel sandbox's fruit; empty: its first
    std::string capture;     // PNG of the last frame
    std::string screenshots; // folder of the screenshots taken at named moments
    std::string audioOut;    // headless: WAV file of the sound the run made
    int width = 0;           // --size: offscreen picture (default 1080x1920) or window (540x960)
    int height = 0;
    std::string renderQuality = "auto"; // auto, low (no multisampling, a cheaper shadow) or high
    bool debugLines = false;
    bool checkContent = false;
    bool printPrefs = false;
    bool printEvents = false; // print the service outbox as JSON lines and exit
    std::string appId;        // overrides the configured application identifier
    bool debugMenu = false;   // the frame-rate readout and the test menu in any build
    std::string record;       // pointer and key events of the run, written as an --input script
    bool consentDialog = false; // open the consent dialog at start
};

// Upper bounds of the counts on the command line, and of the identifier's length.
inline constexpr unsigned long long MAX_FRAMES = 1'000'000'000;
inline constexpr unsigned long long MAX_LEVELS = 1'000'000;
inline constexpr std::size_t MAX_APP_ID_LENGTH = 128;

// Headless runs draw (offscreen) only when asked for pictures.
inline bool WantsPictures(const Options& o) { return !o.capture.empty() || !o.screenshots.empty(); }

// Parses the command line. Returns an exit code when the program should stop at once
// (--help, a bad option), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options);

} // namespace app
