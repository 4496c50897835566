// Shared pieces of the service tests: a fixture with a fresh temporary data folder, clean
// ports, clean stored settings and a log capture; the stored permission's states; and ways
// to read what an outbox file holds.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Outbox.h"
#include "engine/services/Services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

namespace fs = std::filesystem;
using Args = nlohmann::ordered_json;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

inline std::vector<std::string> Calls(const std::vector<OutboxEvent>& events) {
    std::vector<std::string> calls;
    for (const OutboxEvent& e : events)
        calls.push_back(e.call);
    return calls;
}

// A state of the stored analytics permission and whether it lets events out.
struct PermissionCase {
    const char* name;
    std::function<void()> store;
    bool allowed;
};

inline const std::vector<PermissionCase>& PermissionCases() {
    static const std::vector<PermissionCase> cases = {
        {"Absent", [] {}, true},
        {"On", [] { Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, 1); }, true},
        {"Off", [] { Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, 0); }, false},
        {"OtherNumber", [] { Prefs::SetInt(ServiceGate::ANALYTICS_PERMISSION_KEY, 2); }, true},
        {"Text", [] { Prefs::SetString(ServiceGate::ANALYTICS_PERMISSION_KEY, "1"); }, false},
        {"Float", [] { Prefs::SetFloat(ServiceGate::ANALYTICS_PERMISSION_KEY, 1.0f); }, false},
    };
    return cases;
}

// Names instead of bytes in the messages of failed parametrised tests.
inline void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class OutboxFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Reset();
        Services::Reset();
        Log::SetConsoleEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "engine-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / Outbox::FILE_NAME;
    }

    void TearDown() override {
        Services::Reset(); // closes the outbox the ports share
        Prefs::Reset();
        Log::SetConsoleEnabled(true);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // What `peelplate --events` would print, line by line.
    std::vector<std::string> PrintedLines() {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(PrintOutbox(file, out, error)) << error;
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<nlohmann::json> PrintedEvents() {
        std::vector<nlohmann::json> events;
        for (const std::string& line : PrintedLines())
            events.push_back(nlohmann::json::parse(line));
        return events;
    }

    fs::path folder;
    fs::path file;
    LogCapture log;
};

} // namespace engine::test
