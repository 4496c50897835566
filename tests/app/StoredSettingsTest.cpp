// Stored settings the game cannot use as they are, through the executable: each case plays
// on with a warning, a file that cannot be read is left exactly as it was, and --prefs
// changes nothing on disk. And a kill right after a level's end is reported finds the
// advanced level already stored.
#include "PeelplateRun.h"
#include "engine/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using apptest::Outcome;
using apptest::ReadText;

// Killed after a minute: a run that blocks fails instead of hanging the suite.
Outcome Peelplate(const std::string& arguments) { return apptest::Peelplate(arguments, "2>&1", 60); }

// Every entry of the folder: its kind, and the bytes of regular files.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(folder)) {
        const fs::file_status s = fs::symlink_status(e.path());
        std::string what = std::to_string(int(s.type()));
        if (s.type() == fs::file_type::regular) what += ":" + ReadText(e.path());
        if (s.type() == fs::file_type::symlink) what += ":" + fs::read_symlink(e.path()).string();
        entries[e.path().filename().string()] = what;
    }
    return entries;
}

// The stored settings of a data folder, as the next start would read them.
int StoredInt(const fs::path& data, const std::string& key) {
    engine::Prefs::Reset();
    engine::Prefs::Open(data / "prefs.json", engine::Prefs::OpenMode::ReadOnly);
    const int value = engine::Prefs::GetInt(key, -1);
    engine::Prefs::Reset();
    return value;
}

void Store(const fs::path& data, const std::function<void()>& set) {
    engine::Prefs::Reset();
    ASSERT_TRUE(engine::Prefs::Open(data / "prefs.json"));
    set();
    ASSERT_TRUE(engine::Prefs::Flush());
    engine::Prefs::Reset();
}

struct StoredCase {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* warning;
    bool untouchable;  // the file cannot be read: it must be left exactly as it is
    bool playALevel;   // play to a level's end (the level count at its top)
    int levelAfter;    // the stored level at the end; 0: not checked
};

const StoredCase CASES[] = {
    {"LevelZero", [](const fs::path& d) { Store(d, [] { engine::Prefs::SetInt("level", 0); }); },
     R"(The stored "level" is 0, not a level number; using 1)", false, false, 0},
    {"LevelNegative", [](const fs::path& d) { Store(d, [] { engine::Prefs::SetInt("level", -7); }); },
     R"(The stored "level" is -7, not a level number; using 1)", false, false, 0},
    {"LevelOfAnotherKind", [](const fs::path& d) { Store(d, [] { engine::Prefs::SetString("level", "two"); }); },
     R"(The stored "level" is "two" (a text), not a level number; using 1)", false, false, 0},
    {"CoinNegative", [](const fs::path& d) { Store(d, [] { engine::Prefs::SetInt("coin", -5); }); },
     R"(The stored "coin" is -5, not a coin balance; using 0)", false, false, 0},
    {"LevelAtTheTopOfTheCount", [](const fs::path& d) { Store(d, [] { engine::Prefs::SetInt("level", INT_MAX); }); },
     "Level Completed:    </b><color=green>2147483647", false, true, INT_MAX},
    // Reading /proc/self/mem from offset 0 fails with EIO: an I/O error that even root gets.
    {"UnreadableFile", [](const fs::path& d) { fs::create_symlink("/proc/self/mem", d / "prefs.json"); },
     "cannot be read (read", true, false, 0},
    {"NamedPipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0600), 0); },
     "is not a regular file", true, false, 0},
};

class StoredSettingsTest : public ::testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("pp-stored-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(scratch);
        fs::create_directories(data());
    }
    void TearDown() override {
        engine::Prefs::Reset();
        fs::remove_all(scratch);
    }
    fs::path data() const { return scratch / "data"; }

    fs::path scratch;
};

TEST_P(StoredSettingsTest, TheGamePlaysOnWithAWarningAndPrefsChangesNothing) {
    const StoredCase& c = GetParam();
    c.make(data());
    if (HasFailure()) return;

    const auto before = Snapshot(data());
    const Outcome printed = Peelplate("--prefs --data " + data().string());
    EXPECT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_EQ(Snapshot(data()), before) << "--prefs only looks";

    const std::string play = c.playALevel ? "--headless --autoplay --levels 1 --frames 60000 --seed 7 "
                                          : "--headless --frames 600 --seed 1 ";
    const Outcome game = Peelplate(play + "--data " + data().string());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_THAT(game.output, HasSubstr(c.warning));
    EXPECT_THAT(game.output, HasSubstr("Scene 'level")) << "the game goes on to a level";
    if (c.untouchable) {
        const auto after = Snapshot(data());
        EXPECT_EQ(after.at("prefs.json"), before.at("prefs.json")) << "left exactly as it was";
        for (const auto& [name, what] : after) {
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
        }
    }
    if (c.levelAfter != 0) {
        EXPECT_EQ(StoredInt(data(), "level"), c.levelAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredSettingsTest, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

// Every file of the data folder replaced by a named pipe: the game says so and plays on, and
// nothing waits for a writer or a reader that never comes.
TEST(DataPathTest, ANamedPipeInPlaceOfAnyDataFileBlocksNothing) {
    for (const char* name : {"prefs.json", "outbox.sqlite", "peelplate.log"}) {
        const fs::path data = fs::temp_directory_path() / ("pp-pipe-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0600), 0);
        const Outcome game = Peelplate("--headless --frames 60 --data " + data.string());
        EXPECT_EQ(game.exitCode, 0) << name << "\n" << game.output;
        EXPECT_THAT(game.output, HasSubstr("not a regular file")) << name;
        EXPECT_EQ(Peelplate("--prefs --data " + data.string()).exitCode, 0) << name;
        EXPECT_NE(Peelplate("--events --data " + data.string()).exitCode, -1) << name << ": killed, so it blocked";
        EXPECT_EQ(fs::status(data / name).type(), fs::file_type::fifo) << name;
        fs::remove_all(data);
    }
}

// The outbox's printout names the level-complete call as soon as it is committed; the game is
// killed at that moment and the stored level must already be the next one.
TEST(StoredProgressTest, AKillRightAfterTheLevelCompleteEventFindsTheLevelAdvanced) {
    const fs::path data = fs::temp_directory_path() / ("pp-kill-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(PEELPLATE_BINARY, PEELPLATE_BINARY, "--headless", "--autoplay", "--levels", "2", "--frames", "60000",
              "--seed", "7", "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool reported = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!reported && std::chrono::steady_clock::now() < deadline) {
        const Outcome events = Peelplate("--events --data " + data.string());
        reported = events.output.find("LevelCompleted") != std::string::npos;
        if (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(reported) << "no level-complete event within three minutes";
    EXPECT_EQ(StoredInt(data, "level"), 2);
    fs::remove_all(data);
}

} // namespace
