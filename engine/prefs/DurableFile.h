// File operations the stored settings rely on: read a whole file, replace a file so that a
// crash leaves either the old or the new content, and move a file aside under a free name.
// Errors come back as text naming the step, the path and the OS reason.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileStatus {
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

struct FileContent {
    bool missing = false; // nothing at the path (or a parent is not a folder)
    std::string bytes;
    FileStatus status;
};

// Anything but a regular file (a folder, a named pipe, a device) is an error, found without
// blocking.
FileContent ReadWholeFile(const std::filesystem::path& path);

// Creates the folder if needed, writes "<path>.tmp", syncs it, renames it over `path` and syncs
// the folder. On failure the old file is untouched and the temporary file is removed.
FileStatus WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

struct AsideResult {
    std::filesystem::path aside;
    FileStatus status;
};

// Renames `path` to "<path><suffix><n>" with the first n (from 1) that names nothing yet.
AsideResult MoveAside(const std::filesystem::path& path, std::string_view suffix);

} // namespace engine
