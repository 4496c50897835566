// Flushes that cannot write: the error names the file and the OS reason, Flush returns false,
// the changes stay pending, and nothing on disk changes (no old file lost, no temporary left).
#include "tests/prefs/PrefsTestSupport.h"

#include <unistd.h>

namespace engine::test {
namespace {

// Makes flushes fail in several ways and checks that neither the old file nor the pending change
// is lost. Each case supplies a pair of functions: block puts an obstacle in the way after a first
// successful flush, and unblock removes it. In between, the test flushes once, compares the folder
// with a snapshot and inspects the log. A final reopen shows that the kept change reaches the disk
// once the way is clear.
struct WriteFailureCase {
    const char* name;
    const char* fileName; // under the test folder
    const char* reason;   // the OS reason the error should carry
    void (*block)(const fs::path& file);
    void (*unblock)(const fs::path& file);
};

const std::vector<WriteFailureCase> WRITE_FAILURE_CASES = {
    {"ParentIsAFile", "sub/prefs.json", "Not a directory",
     [](const fs::path& file) {
         // The first flush created this folder and the file in it, so both must go before a plain
         // file can take the folder's name.
         fs::remove_all(file.parent_path());
         WriteBytes(file.parent_path(), "a file, not a folder");
     },
     [](const fs::path& file) { fs::remove(file.parent_path()); }},
    {"TargetIsAFolder", "prefs.json", "Is a directory",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     },
     [](const fs::path& file) { fs::remove(file); }},
    {"TemporaryPathIsAFolder", "prefs.json", "Is a directory",
     [](const fs::path& file) { fs::create_directory(TempOf(file)); },
     [](const fs::path& file) { fs::remove(TempOf(file)); }},
    {"FolderNotWritable", "prefs.json", "Permission denied",
     [](const fs::path& file) {
         // Read and execute stay on so that Snapshot can still list the folder and read its files;
         // only creating or renaming entries is refused.
         fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms::owner_all); }},
};

class PrefsWriteFailureTest : public PrefsFolderTest,
                              public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(PrefsWriteFailureTest, LogsAnErrorAndKeepsTheChangesPending) {
    const WriteFailureCase& c = GetParam();
    file = folder / c.fileName;
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 1);
    // Puts level 1 on disk, so the failing flush has an old file it could damage.
    ASSERT_TRUE(Prefs::Flush());
    Prefs::SetInt("level", 2);
    c.block(file);
    if (::access(file.parent_path().c_str(), W_OK) == 0 &&
        std::string(c.reason) == "Permission denied") {
        // The skip leaves the test early, so the obstacle is removed first.
        c.unblock(file);
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }
    // Taken after block, so the obstacle itself is part of the expected state.
    const auto before = Snapshot(folder);

    EXPECT_FALSE(Prefs::Flush());

    EXPECT_EQ(Snapshot(folder), before);
    // Stops the test on a wrong count, since the message below reads the first log line.
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Count(LogType::Error, file.string()), 1);
    EXPECT_EQ(log.Count(LogType::Error, c.reason), 1) << log.lines()[0].text;
    EXPECT_TRUE(Prefs::dirty());
    EXPECT_EQ(Prefs::GetInt("level"), 2);

    c.unblock(file);
    // No value is set again: reading 2 afterwards proves the pending change survived, as the old
    // file held 1.
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsWriteFailureTest, ::testing::ValuesIn(WRITE_FAILURE_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// The frame loop retries every frame; one line per failure reason, not one per frame.
TEST_F(PrefsFolderTest, ARepeatedWriteFailureIsLoggedOnce) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 1);
    fs::create_directory(TempOf(file));
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogType::Error), 1);

    // A successful flush ends the silence, so the same failure is logged again later: one line for
    // the first two failures, a second for the third.
    fs::remove(TempOf(file));
    EXPECT_TRUE(Prefs::Flush());
    // A new change is needed, because a clean store would flush successfully without touching the
    // blocked path.
    Prefs::SetInt("level", 2);
    fs::create_directory(TempOf(file));
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

} // namespace
} // namespace engine::test
