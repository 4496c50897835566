/*
 * Turns the command line into an Options value. ParseOptions binds each switch to a field, so a
 * switch left out leaves that field as the caller had it. Validators refuse bad text during the
 * parse, with a message for the user; whatever depends on loaded content, such as scene and fruit
 * names, is settled later by the run itself. The return value tells the caller whether to go on or
 * to exit.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace app {
namespace {

// "1080x1920" -> width and height; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    // `rest` is there to catch trailing text: "1080x1920" fills three fields and passes,
    // "1080x1920p" fills four and "1080x" two, and both are refused.
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    // Both bounds are allowed values, and negative numbers fall out here too. The outputs are
    // written only after this test, so a refused text leaves them untouched.
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

// A validator for a whole number from `low` to `high`, with a message a person can read.
CLI::Validator WholeNumber(unsigned long long low, unsigned long long high) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error to
    // show. The second argument is the range that the help displays.
    return CLI::Validator(
        [low, high](const std::string& text) {
            unsigned long long value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // All of the text must be consumed: "12x" stops at the x, an empty text or "-3" gives
            // an error code, and 99999999999999999999 does not fit 64 bits. Each ends in the same
            // message as a number outside the range.
            if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return fmt::format("expected a whole number from {} to {}, got '{}'", low, high, text);
            return std::string();
        },
        fmt::format("{}..{}", low, high));
}

// The identifier names the data folder: nothing that could climb out of it or hide it.
std::string CheckIdentifier(const std::string& text) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can have
    // for bytes outside ASCII.
    const auto allowed = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    };
    // The empty test comes before the look at text[0]. "com.example-1" passes; ".." and ".hidden"
    // fail on their first character, "a/b" on the slash.
    if (text.empty() || text.size() > MAX_APP_ID_LENGTH || !std::isalnum(static_cast<unsigned char>(text[0])) ||
        !std::all_of(text.begin(), text.end(), allowed))
        return fmt::format("expected an identifier of up to {} letters, digits, dots, dashes and underscores "
                           "that starts with a letter or digit, got '{}'",
                           MAX_APP_ID_LENGTH, text);
    return {};
}

} // namespace

// Returns -1 when the program should go on with `o`, otherwise the exit status to end with. 0
// cannot mean "go on", because a request for help also ends with 0.
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Peel & Plate: peel the turning fruit, slice, plate, collect coins.\n"
                 "Without --headless the game opens a window (540x960, resizable) and plays."};
    cli.add_flag("--headless", o.headless,
                 "Run without a window at a fixed step of 1/60 s (deterministic with --seed); draws "
                 "offscreen only with --capture or --screenshots");
    cli.add_option("--capture", o.capture, "Write the last frame as a PNG file (headless: drawn offscreen)")
        ->type_name("FILE");
    cli.add_option("--screenshots", o.screenshots,
                   "Folder for the screenshots taken at named moments (headless: drawn offscreen)")
        ->type_name("DIR");
    cli.add_option("--audio-out", o.audioOut,
                   "Headless: write the sound of the run (the silent backend's mix) as a 16-bit stereo WAV file")
        ->type_name("FILE");
    // One text feeds two fields, so it lands in a local first and is split after the parse.
    std::string size;
    cli.add_option("--size", size,
                   "WxH: size of the offscreen picture in pixels (default 1080x1920), or of the window in "
                   "points (default 540x960)")
        ->check([](const std::string& text) {
            // Only the verdict counts here; the numbers are thrown away and read again once the
            // whole command line is accepted.
            int w = 0, h = 0;
            return ParseSize(text, w, h) ? std::string() : std::string("expected WxH, e.g. 1080x1920");
        })
        ->type_name("WxH");
    // A text outside the three names stops the parse, so a misspelt level does not slip through to
    // OpenVideo, which would quietly take Automatic for a name it does not know.
    cli.add_option("--render-quality", o.renderQuality,
                   "auto, low or high. high: 4x multisampling and a sixteen-tap soft shadow; low: no multisampling and a four-tap shadow (much "
                   "cheaper on a software rasteriser); auto (the default): low in a window on a software rasteriser "
                   "(llvmpipe, softpipe, SwiftShader), high on a real GPU and for offscreen pictures")
        ->check(CLI::IsMember({"auto", "low", "high"}))
        ->type_name("LEVEL");
    cli.add_flag("--debug-lines", o.debugLines, "Draw the debug lines and rays the game asks for");
    cli.add_option("--data", o.dataDir,
                   "Persistent data folder (stored settings, outbox, log); default: the user's data "
                   "directory, e.g. ~/.local/share/com.vornhale.peelplate");
    cli.add_option("--content", o.contentDir,
                   "Content folder (build.json, scenes, templates, meshes); default: ./content, or the "
                   "repository's content folder");
    // The full unsigned 64-bit range is accepted. RunGame uses 0 when no seed is given, so leaving
    // the switch out and passing --seed 0 seed the random source alike.
    cli.add_option("--seed", o.seed, "Seed of the random source")
        ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    // Stays plain text because the build list is not loaded yet. ResolveScene later takes a text
    // that is wholly a number as a build index and looks up anything else as a name.
    cli.add_option("--scene", o.scene, "Start in this scene (build index or name) instead of the boot scene");
    cli.add_option("--frames", o.frames, fmt::format("Stop after N frames (1 to {})", MAX_FRAMES))
        ->check(WholeNumber(1, MAX_FRAMES))
        ->type_name("N");
    // The option is kept so that --autoplay below can exclude it: the script and the bot would
    // both be driving the pointer. CLI11 refuses the pair in either order.
    CLI::Option* input = cli.add_option("--input", o.inputScript,
                                        "Scripted pointer and key events for headless runs (lines like '0.5 down 540 900')")
                             ->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays with pointer input only, like a finger: it peels the turning fruit; in a level "
                 "it then taps the next-level button on the completion panel and plays on; in the peel "
                 "sandbox it quits about 2 s after the peel is complete; the free-peel scene strokes across its "
                 "fruit and the playground presses every button, then they quit")
        ->excludes(input);
    // Independent of --frames: whichever limit is reached first ends the run. Levels are counted
    // at the end of each frame by WatchLevels, which requests the quit.
    cli.add_option("--levels", o.levels,
                   fmt::format("Stop about 1 s after N levels are completed (or at --frames); 1 to {}", MAX_LEVELS))
        ->check(WholeNumber(1, MAX_LEVELS))
        ->type_name("N");
    cli.add_option("--summary", o.summary,
                   "At the end of the run write what happened as JSON: in the game levels (level, stars, "
                   "peelSeconds, coins per completed level), storedLevel, coins, frames; in the peel sandbox "
                   "progress, stripsThrown, stripsLanded, longestPeel, frames, fruit, complete; with --profile also timing (the frame "
                   "times' p50, p95, p99 and max in ms, and the worst frame)")
        ->type_name("FILE");
    // A file name here is also what turns the measuring on: without it RunGame creates no frame
    // profile, and the summary has no timing.
    cli.add_option("--profile", o.profile,
                   "At the end of the run write each frame's phase times in ms as CSV (input, fixed, update, "
                   "routines, tweens, late_update, render, end_of_frame, gpu_wait, total) and log the frame "
                   "times' p50, p95, p99 and max")
        ->type_name("FILE");
    cli.add_flag("--render-passes", o.renderPasses,
                 "Time each render pass (shadow, opaque, transparent, interface, resolve) by waiting for the GPU "
                 "after it, and log their mean ms at the end (slows the frame a little)");
    // Cannot be validated here, as the fruits are known only once the scene is loaded;
    // CheckRequestedFruit does it then. In a scene without a peel sandbox the name only brings a
    // warning.
    cli.add_option("--fruit", o.fruit,
                   "The peel sandbox's fruit (e.g. apple, orange, kiwi); exit 1 if the sandbox has none of "
                   "that name")
        ->type_name("NAME");
    cli.add_flag("--check-content", o.checkContent,
                 "Load every scene, template, resource, texture and the configuration, check the game's rules "
                 "(the boot scene's game manager, each level's driver, action list and peel stage, the SDK "
                 "resource), report each problem, exit non-zero if any");
    cli.add_flag("--prefs", o.printPrefs, "Print the stored settings as JSON (key, kind, value) and exit");
    cli.add_flag("--events", o.printEvents,
                 "Print the calls recorded for the outside services (the outbox of the data folder) as JSON "
                 "lines and exit");
    // SetUpFolders applies this before it asks for the data folder, whose default is named after
    // the identifier. Left out, the text stays empty and the configured identifier holds.
    cli.add_option("--app-id", o.appId,
                   "Application identifier instead of the one of content/config/app.json (letters, digits, "
                   "dots, dashes, underscores)")
        ->check(CheckIdentifier)
        ->type_name("ID");
    cli.add_flag("--debug-menu", o.debugMenu,
                 "Show the debug aids in any build (QA and marketing builds always do): the frame-rate "
                 "readout (F1 shows or hides it) and the test menu behind the corner button");
    cli.add_option("--record", o.record,
                   "Write the run's pointer and key events (a window played by a person, or the bot) as an "
                   "--input script with the seed and each frame's time; --headless --input FILE --seed N replays it")
        ->type_name("FILE");
    cli.add_flag("--consent-dialog", o.consentDialog, "Open the consent dialog at start: its first page until a choice has been made, then its data settings");
    // CLI11 reports a request for help by exception as well as real errors. Its exit() prints the
    // fitting text and returns 0 for help and a non-zero status for an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // The text has passed the check by now, so the result needs no test. Without --size, width and
    // height keep their values, and a 0 there makes RunGame and OpenVideo choose the default for
    // the mode, 1080x1920 headless or 540x960 in a window.
    if (!size.empty()) ParseSize(size, o.width, o.height);
    return -1;
}

} // namespace app
