#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace app {

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Peel & Plate: peel the turning fruit, slice, plate, collect coins.\n"
                 "Without --headless the game opens a window (the windowed player is not built yet;\n"
                 "use --headless)."};
    cli.add_flag("--headless", o.headless,
                 "Run without a window at a fixed step of 1/60 s (deterministic with --seed)");
    cli.add_option("--data", o.dataDir,
                   "Persistent data folder (stored settings, outbox, log); default: the user's data "
                   "directory, e.g. ~/.local/share/com.vornhale.peelplate");
    cli.add_option("--content", o.contentDir,
                   "Content folder (build.json, scenes, templates, meshes); default: ./content, or the "
                   "repository's content folder");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--scene", o.scene, "Start in this scene (build index or name) instead of the boot scene");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--input", o.inputScript,
                   "Scripted pointer and key events for headless runs (lines like '0.5 down 540 900')")
        ->check(CLI::ExistingFile);
    cli.add_flag("--check-content", o.checkContent,
                 "Load every scene, template and resource, report each problem, exit non-zero if any");
    cli.add_flag("--prefs", o.printPrefs, "Print the stored settings as JSON (key, kind, value) and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return -1;
}

} // namespace app
