/*
 * Runs recipes into a sink and compares the result with a content folder. The sink turns each
 * relative path into a file under its output folder; a path joins the written list only after its
 * file was saved, while a failure joins the error list. Check builds on that: it bakes into a
 * temporary folder, sorts the written paths into matched, differing or missing, and then looks for
 * files no recipe wrote.
 */
#include "tools/Baker.h"

#include "engine/content/MeshIO.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

namespace bake {
namespace fs = std::filesystem;

BakeSink::BakeSink(fs::path outFolder, fs::path sourceContent)
    : outFolder_(std::move(outFolder)), sourceContent_(std::move(sourceContent)) {}

// An empty result means the error is already recorded, so the writers just return. The path must
// be relative, as joining an absolute one would drop the output folder.
fs::path BakeSink::Prepare(const std::string& path) {
    const fs::path file = outFolder_ / path;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!ec) return file;
    Fail(fmt::format("{}: cannot create the folder: {}", path, ec.message()));
    return {};
}

void BakeSink::WriteMeshes(const std::string& path, const std::vector<engine::Mesh>& meshes) {
    std::vector<const engine::Mesh*> list;
    for (const engine::Mesh& m : meshes) list.push_back(&m);
    const fs::path file = Prepare(path);
    if (file.empty()) return;
    std::string error;
    if (engine::SaveMeshes(list, file, error))
        written_.push_back(path);
    else
        Fail(error);
}

void BakeSink::WriteTexture(const std::string& path, const engine::Texture2D& texture) {
    const fs::path file = Prepare(path);
    if (file.empty()) return;
    std::string error;
    if (texture.SavePNG(file, error))
        written_.push_back(path);
    else
        Fail(error);
}

void BakeSink::WriteText(const std::string& path, const std::string& text) {
    const fs::path file = Prepare(path);
    if (file.empty()) return;
    // Binary mode keeps the line ends as they are in the text, so the byte comparison in Check
    // does not depend on the platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (out.flush())
        written_.push_back(path);
    else
        Fail(fmt::format("{}: could not write the file", path));
}

bool Bake(const std::vector<Recipe>& recipes, BakeSink& sink) {
    // Counting from here means errors already in the sink do not fail this run.
    const std::size_t errorsBefore = sink.errors().size();
    for (const Recipe& recipe : recipes) recipe.bake(sink);
    return sink.errors().size() == errorsBefore;
}

namespace {

bool ReadAll(const fs::path& file, std::string& bytes) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // When file_size fails it returns the largest value of its type, so this has to come before
    // the resize.
    if (ec || !in) return false;
    bytes.resize(size);
    return bool(in.read(bytes.data(), std::streamsize(size)));
}

} // namespace

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::string da, db;
    return ReadAll(a, da) && ReadAll(b, db) && da == db;
}

namespace {

// A new empty folder under the system's temporary folder (its name is random, the content
// baked into it is not).
fs::path MakeTempFolder(std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "ppbake-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
    // afterwards it holds the folder's name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a temporary folder";
        return {};
    }
    return pattern;
}

// Looks at the folders that were written to, not at their subfolders. With "meshes/apple.glb"
// written, a "meshes/old.glb" lying beside it is listed.
void ListUnbaked(const fs::path& contentFolder, const std::vector<std::string>& written, CheckReport& report) {
    const std::set<std::string> baked(written.begin(), written.end());
    std::set<fs::path> folders;
    for (const std::string& path : written) folders.insert(fs::path(path).parent_path());
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(contentFolder / folder, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string path = (folder / entry.path().filename()).generic_string();
            if (!baked.count(path)) report.unbaked.push_back(path);
        }
    }
    // A directory is read in no fixed order, so sorting keeps the report stable.
    std::sort(report.unbaked.begin(), report.unbaked.end());
}

} // namespace

CheckReport Check(const std::vector<Recipe>& recipes, const fs::path& contentFolder) {
    CheckReport report;
    std::string error;
    const fs::path temp = MakeTempFolder(error);
    if (temp.empty()) {
        report.errors.push_back(error);
        return report;
    }
    BakeSink sink(temp, contentFolder);
    Bake(recipes, sink);
    report.errors = sink.errors();
    for (const std::string& path : sink.written()) {
        // SameBytes is also false for a file that cannot be read, so absence is tested first; an
        // unreadable file counts as differing.
        if (!fs::exists(contentFolder / path))
            report.missing.push_back(path);
        else if (SameBytes(temp / path, contentFolder / path))
            report.matched.push_back(path);
        else
            report.differing.push_back(path);
    }
    ListUnbaked(contentFolder, sink.written(), report);
    std::error_code ec;
    fs::remove_all(temp, ec);
    return report;
}

} // namespace bake
