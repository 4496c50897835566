// A fixture for stored-settings tests that touch the disk: a fresh temporary folder per test,
// a clean store and a log capture, plus small file helpers.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace engine::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary file a durable write of `file` goes through ("<file>.tmp").
inline fs::path TempOf(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every path under `folder` with its content ("<folder>" for folders): equal snapshots mean
// nothing was created, removed or changed.
inline std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
    std::map<fs::path, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        entries[e.path()] = e.is_directory() ? "<folder>" : ReadBytes(e.path());
    return entries;
}

class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Reset();
        Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "engine-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "prefs.json";
    }

    void TearDown() override {
        Prefs::Reset();
        Log::SetConsoleEnabled(true);
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }

    // Flushes and loads the file into a fresh store, as the next start of the game would.
    void Reopen() {
        ASSERT_TRUE(Prefs::Flush());
        Prefs::Reset();
        ASSERT_TRUE(Prefs::Open(file));
    }

    fs::path folder;
    fs::path file;
    LogCapture log;
};

} // namespace engine::test
