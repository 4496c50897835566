/*
 * Builds a temporary folder tree and points the engine's content and data paths at it, so that a
 * target can hand its input to code that reads files. Initialize has to come first, because the
 * other functions build on paths that are empty until it has run.
 */
#include "fuzz/FuzzSupport.h"

#include "app/GameTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Folders {
    fs::path root;
    fs::path content;
    fs::path data;
};

Folders& State() {
    // Constructed by Initialize before it registers the exit handler, so it is destroyed only
    // after that handler has used it.
    static Folders folders;
    return folders;
}

// Links every entry of the repository's content except the files the targets replace.
void LinkContent(const fs::path& content) {
    fs::create_directories(content / "fuzz");
    for (const auto& entry : fs::directory_iterator(PP_REPOSITORY_CONTENT_DIR)) {
        const std::string name = entry.path().filename().string();
        // These two are copied below instead of linked: WriteFile truncates what it opens, and
        // through a link that would be the repository's own file.
        if (name == "build.json" || name == "layers.json") continue;
        fs::create_symlink(entry.path(), content / name);
    }
    fs::copy_file(fs::path(PP_REPOSITORY_CONTENT_DIR) / "build.json", content / "build.json");
    fs::copy_file(fs::path(PP_REPOSITORY_CONTENT_DIR) / "layers.json", content / "layers.json");
}

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

int Initialize() {
    Folders& s = State();
    if (!s.root.empty()) return 0;
    std::string pattern = (fs::temp_directory_path() / "peelplate-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) std::abort();
    s.root = pattern;
    s.content = s.root / "content";
    s.data = s.root / "data";
    fs::create_directories(s.data);
    LinkContent(s.content);
    // Removed at exit; a crash leaves it in the temporary folder.
    std::atexit([] {
        std::error_code ec;
        // Removes the links themselves without following them, so the repository's content stays.
        fs::remove_all(State().root, ec);
    });
    engine::Log::SetConsoleEnabled(std::getenv("PP_FUZZ_LOG") != nullptr);
    engine::Application::SetContentPath(s.content);
    engine::Application::SetPersistentDataPath(s.data);
    app::RegisterGameTypes();
    return 0;
}

const fs::path& ContentFolder() { return State().content; }
const fs::path& DataFolder() { return State().data; }

// The parent folder must already exist, which is why LinkContent creates content/fuzz.
fs::path WriteContent(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const fs::path path = State().content / relative;
    WriteFile(path, data, size);
    return path;
}

fs::path WriteData(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path path = State().data / name;
    WriteFile(path, data, size);
    return path;
}

} // namespace fuzz
