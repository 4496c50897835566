// The stored settings written on the writer thread: the frame that changes them does not
// write, a newer snapshot replaces one still queued, the store stays dirty until the newest
// change is on disk, a failure comes back to the main thread and is logged once there, and
// the outbox's calls posted after a snapshot land after it.
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/services/Outbox.h"
#include "tests/prefs/PrefsTestSupport.h"
#include "tests/prefs/WriterTestSupport.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

DurableWriter& Writer() {
    return *DurableWriter::Shared();
}

// The stored ints of the file as it is on disk now; empty for a missing or unreadable file.
std::map<std::string, int> StoredInts(const fs::path& file) {
    std::map<std::string, int> ints;
    const PrefsFileParse parsed = ParsePrefsFile(ReadBytes(file));
    if (!parsed.entries) return ints;
    for (const auto& [key, value] : *parsed.entries)
        if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
    return ints;
}

// The rows of the outbox's table, read through a connection of its own (callable on any
// thread, unlike the outbox's reads, which wait for the writer).
int OutboxRows(const fs::path& file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> Calls(const std::vector<OutboxEvent>& events) {
    std::vector<std::string> calls;
    for (const OutboxEvent& e : events)
        calls.push_back(e.call);
    return calls;
}

// One frame's end as the frame loop runs it.
void EndFrame() {
    if (Prefs::dirty()) Prefs::FlushInBackground();
}

TEST_F(PrefsFolderTest, TheFrameHandsTheWriteOverAndTheStoreStaysDirtyUntilItLanded) {
    ASSERT_TRUE(Prefs::Open(file));
    WriterGate gate(Writer());
    Prefs::SetInt("level", 2);
    EndFrame();
    EXPECT_FALSE(fs::exists(file)) << "the frame wrote the file itself";
    Prefs::SetInt("coin", 40); // after the snapshot was taken
    gate.Open();
    Writer().Drain();
    EXPECT_EQ(StoredInts(file), (std::map<std::string, int>{{"level", 2}}));

    EndFrame(); // takes in the first write; the coins are not on disk yet
    EXPECT_TRUE(Prefs::dirty());
    Writer().Drain();
    EndFrame();
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(StoredInts(file), (std::map<std::string, int>{{"coin", 40}, {"level", 2}}));
}

TEST_F(PrefsFolderTest, ANewerSnapshotReplacesOneStillQueued) {
    ASSERT_TRUE(Prefs::Open(file));
    WriterGate gate(Writer());
    for (int level = 1; level <= 3; ++level) {
        Prefs::SetInt("level", level);
        EndFrame();
    }
    EXPECT_EQ(Writer().Pending(), 2u) << "the gate and one snapshot";
    gate.Open();
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(StoredInts(file), (std::map<std::string, int>{{"level", 3}}));
}

// Logged from the frame after the failure, on the main thread, once for the reason however
// many frames retry; the changes stay pending and land once the path is writable again.
TEST_F(PrefsFolderTest, AFailedWriteKeepsTheStoreDirtyAndIsReportedOnce) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 4);
    const fs::path temporary = TempOf(file);
    fs::create_directory(temporary); // the write cannot put its temporary file down

    EndFrame();
    Writer().Drain();
    EXPECT_EQ(log.Count(LogType::Error), 0) << "logged before it came back to the main thread";
    for (int frame = 0; frame < 3; ++frame) {
        EndFrame();
        Writer().Drain();
    }
    EXPECT_TRUE(Prefs::dirty());
    EXPECT_EQ(log.Count(LogType::Error, file.string()), 1);
    EXPECT_FALSE(fs::exists(file));

    fs::remove(temporary);
    for (int frame = 0; frame < 3 && Prefs::dirty(); ++frame) {
        EndFrame();
        Writer().Drain();
    }
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(StoredInts(file), (std::map<std::string, int>{{"level", 4}}));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(PrefsFolderTest, ASynchronousFlushReportsAFailureAtOnce) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 4);
    fs::create_directory(TempOf(file));
    EndFrame(); // a write already queued when the flush comes
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogType::Error, file.string()), 1);
    EXPECT_TRUE(Prefs::dirty());
}

// What the level end stored is on disk before the outside services hear of it: the outbox's
// call posted after the snapshot finds the file already written.
TEST_F(PrefsFolderTest, TheOutboxCallPostedAfterASnapshotLandsAfterIt) {
    ASSERT_TRUE(Prefs::Open(file));
    const fs::path outboxFile = folder / Outbox::FILE_NAME;
    Outbox outbox(outboxFile);
    ASSERT_TRUE(outbox.isOpen());

    std::map<std::string, int> storedBeforeTheCall;
    int rowsBeforeTheCall = -1;
    {
        WriterGate gate(Writer());
        Prefs::SetInt("level", 6);
        Prefs::FlushInBackground();
        // Runs between the snapshot and the call, if both go through the line in order.
        Writer().Post({}, [&] {
            storedBeforeTheCall = StoredInts(file);
            rowsBeforeTheCall = OutboxRows(outboxFile);
        });
        outbox.Record("publisherAnalytics", "LevelCompleted", nlohmann::ordered_json{{"level", 5}});
        EXPECT_EQ(OutboxRows(outboxFile), 0) << "the call was written on the main thread";
    }
    ASSERT_TRUE(outbox.Flush());
    EXPECT_EQ(storedBeforeTheCall, (std::map<std::string, int>{{"level", 6}}));
    EXPECT_EQ(rowsBeforeTheCall, 0);
    EXPECT_THAT(Calls(outbox.Events()), ElementsAre("LevelCompleted"));
    EXPECT_TRUE(Prefs::Flush());
}

} // namespace
} // namespace engine::test
