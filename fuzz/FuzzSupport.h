// Shared set-up of the fuzz targets: the game's types, a content folder of their own (the
// repository's content, linked in, beside a folder for the input), a data folder, and a quiet
// log. Each target is one libFuzzer entry point in a file named after the reader it feeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: registers the types and makes the folders. Returns 0 for libFuzzer.
int Initialize();

// The fuzzed content folder: the repository's content entries as links, except those the
// targets write themselves.
const std::filesystem::path& ContentFolder();
const std::filesystem::path& DataFolder();

// Writes the input to `relative` under the content folder and returns the full path.
std::filesystem::path WriteContent(const std::string& relative, const std::uint8_t* data, std::size_t size);
// Writes the input to a file of the data folder.
std::filesystem::path WriteData(const std::string& name, const std::uint8_t* data, std::size_t size);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
