// ppbake: makes the procedural content (produce, knife, bin, kitchen, markers) and checks
// that the committed content is what a fresh bake makes.
//   ppbake --out content      write every baked file under content/
//   ppbake --check content    bake into a temporary folder, compare byte for byte; exit 1 and
//                             list the differing or missing files when anything differs
#include "tools/Baker.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <filesystem>

namespace {

int RunOut(const std::filesystem::path& folder) {
    bake::BakeSink sink(folder, folder);
    const bool ok = bake::Bake(bake::AllRecipes(), sink);
    for (const std::string& path : sink.written()) fmt::print("baked {}\n", path);
    for (const std::string& error : sink.errors()) fmt::print(stderr, "error: {}\n", error);
    return ok ? 0 : 2;
}

int RunCheck(const std::filesystem::path& folder) {
    const bake::CheckReport report = bake::Check(bake::AllRecipes(), folder);
    for (const std::string& error : report.errors) fmt::print(stderr, "error: {}\n", error);
    for (const std::string& path : report.differing) fmt::print("differs: {}\n", path);
    for (const std::string& path : report.missing) fmt::print("missing: {}\n", path);
    for (const std::string& path : report.unbaked) fmt::print("not baked (left alone): {}\n", path);
    if (!report.errors.empty()) return 2;
    if (!report.ok()) {
        fmt::print("{} of {} baked files are out of date; run ppbake --out {}\n",
                   report.differing.size() + report.missing.size(),
                   report.matched.size() + report.differing.size() + report.missing.size(), folder.string());
        return 1;
    }
    fmt::print("all {} baked files are up to date\n", report.matched.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"ppbake: the content baker of Peel & Plate"};
    std::string out, check;
    auto* outOption = app.add_option("--out", out, "Bake every file into this content folder");
    app.add_option("--check", check, "Bake into a temporary folder and compare with this content folder byte for byte")
        ->excludes(outOption);
    CLI11_PARSE(app, argc, argv);
    if (!out.empty()) return RunOut(out);
    if (!check.empty()) return RunCheck(check);
    fmt::print(stderr, "{}", app.help());
    return 2;
}
