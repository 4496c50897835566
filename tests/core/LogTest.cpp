// The log file: rotated at its size limit with one old file kept, and debug lines kept out of
// it (and off the console) unless asked for, while sinks always see them.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        Log::SetConsoleEnabled(false);
        folder = fs::temp_directory_path() / ("pp-log-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "peelplate.log";
    }
    void TearDown() override {
        Log::Reset();
        fs::remove_all(folder);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder, file;
};

TEST_F(LogFileTest, IsRotatedAtItsLimitKeepingOneOldFile) {
    ASSERT_TRUE(Log::OpenFile(file.string()));
    const std::string line(1000, 'x');
    // Three limits' worth: the file rotates twice and only the last old file is kept.
    for (std::uintmax_t written = 0; written < 3 * Log::ROTATE_BYTES; written += line.size()) Log::Info(line);
    Log::Info("the last line");
    Log::OpenFile({});
    EXPECT_LT(fs::file_size(file), Log::ROTATE_BYTES);
    EXPECT_NE(Read(file).find("the last line"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder / "peelplate.log.1"));
    EXPECT_GE(fs::file_size(folder / "peelplate.log.1"), Log::ROTATE_BYTES);
    EXPECT_LT(fs::file_size(folder / "peelplate.log.1"), Log::ROTATE_BYTES + 2000);
    EXPECT_FALSE(fs::exists(folder / "peelplate.log.2"));
}

TEST_F(LogFileTest, AFullFileFromAnEarlierRunIsRotatedAtOpen) {
    std::ofstream(file) << std::string(Log::ROTATE_BYTES, 'o');
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Warning("fresh");
    Log::OpenFile({});
    EXPECT_EQ(Read(file), "[warning] fresh\n");
    EXPECT_EQ(fs::file_size(folder / "peelplate.log.1"), Log::ROTATE_BYTES);
}

TEST_F(LogFileTest, DebugLinesReachTheFileOnlyWhenEnabled) {
    LogCapture capture;
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Debug("every frame {0}", 1);
    Log::SetDebugEnabled(true);
    Log::Debug("every frame {0}", 2);
    Log::OpenFile({});
    EXPECT_EQ(Read(file), "[debug] every frame 2\n");
    EXPECT_EQ(capture.Count(LogType::Debug, "every frame"), 2);
}

} // namespace
} // namespace engine
