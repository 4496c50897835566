// The outbox file: order and times across reopening, the JSON of the arguments, the bound,
// strings that try to break the SQL or the JSON, files that cannot serve (set aside, never
// crashed on), and the printed form.
#include "tests/services/ServicesTestSupport.h"

#include <chrono>
#include <gmock/gmock.h>
#include <sqlite3.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Seconds since the Unix epoch with their fraction, the unit in which the outbox stores the time
// of an event.
double Now() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST_F(OutboxFolderTest, CallsKeepTheirOrderAcrossReopening) {
    // Taken before the first call and matched by `after` at the end, so that every stored time
    // must lie between the two.
    const double before = Now();
    {
        // The block destroys this outbox before the file is opened again, so "d" and "e" come from
        // a new object that has to continue the ids.
        Outbox outbox(file);
        ASSERT_TRUE(outbox.isOpen());
        for (const char* call : {"a", "b", "c"})
            outbox.Record("analytics", call, Args::object());
        EXPECT_TRUE(outbox.Flush());
    }
    Outbox reopened(file);
    for (const char* call : {"d", "e"})
        reopened.Record("analytics", call, Args::object());
    EXPECT_TRUE(reopened.Flush());
    const double after = Now();

    const std::vector<OutboxEvent> events = reopened.Events();
    ASSERT_THAT(Calls(events), ElementsAre("a", "b", "c", "d", "e"));
    for (std::size_t i = 1; i < events.size(); ++i) {
        // Ids must rise strictly, but two calls in quick succession may read the same clock value,
        // so equal times are allowed.
        EXPECT_LT(events[i - 1].id, events[i].id);
        EXPECT_LE(events[i - 1].time, events[i].time);
    }
    EXPECT_GE(events.front().time, before);
    EXPECT_LE(events.back().time, after);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(OutboxFolderTest, ArgumentsAreStoredAsCompactJsonInTheirOrder) {
    Outbox outbox(file);
    // The result is compared as text, so the order given here counts: "stars" must stay ahead of
    // "coins", which sorting by key would reverse.
    const Args args = {{"name", "level_done"}, {"parameters", {{"stars", 3}, {"coins", -40}}},
                       {"score", nullptr},     {"ok", true},
                       {"delay", 0.25},        {"tags", {"a", "b"}}};
    outbox.Record("social", "LogAppEvent", args);
    ASSERT_TRUE(outbox.Flush());
    // at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(outbox.Events().at(0).args,
              R"({"name":"level_done","parameters":{"stars":3,"coins":-40},"score":null,)"
              R"("ok":true,"delay":0.25,"tags":["a","b"]})");
}

TEST_F(OutboxFolderTest, TheBoundKeepsTheNewestCalls) {
    {
        // Eight calls against a bound of five: the oldest three, "0" to "2", are dropped.
        Outbox outbox(file, 5);
        for (int i = 0; i < 8; ++i)
            outbox.Record("analytics", std::to_string(i), Args::object());
        ASSERT_TRUE(outbox.Flush());
        EXPECT_THAT(Calls(outbox.Events()), ElementsAre("3", "4", "5", "6", "7"));
    }
    // A smaller bound takes effect with the next call.
    Outbox smaller(file, 3);
    // The file still holds five calls, "3" to "7". This one makes six, and trimming to three
    // removes "3", "4" and "5".
    smaller.Record("analytics", "8", Args::object());
    ASSERT_TRUE(smaller.Flush());
    const std::vector<OutboxEvent> events = smaller.Events();
    EXPECT_THAT(Calls(events), ElementsAre("6", "7", "8"));
    // Trimming must not disturb the ids: a call kept from before still sorts ahead of the new one.
    EXPECT_LT(events[1].id, events[2].id);
}

// --- Hostile strings ---------------------------------------------------------------------

struct HostileCase {
    const char* name;
    // A std::string, since one case contains a zero byte that would cut a C string short.
    std::string text;
    // Includes the enclosing quotes, so the test can join it directly into an expected line.
    std::string json; // `text` as the outbox writes it in JSON
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class OutboxHostileStringTest : public OutboxFolderTest,
                                public ::testing::WithParamInterface<HostileCase> {};

TEST_P(OutboxHostileStringTest, IsStoredAndPrintedIntact) {
    const HostileCase& c = GetParam();
    Outbox outbox(file);
    // The same text goes through three places at once: the service, the call and a value inside
    // the arguments.
    outbox.Record(c.text, c.text, Args{{"text", c.text}});
    ASSERT_TRUE(outbox.Flush());
    outbox.Record("analytics", "after", Args::object()); // the table is still there
    ASSERT_TRUE(outbox.Flush());

    const std::vector<OutboxEvent> events = outbox.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].service, c.text);
    EXPECT_EQ(events[0].call, c.text);
    EXPECT_EQ(events[0].args, "{\"text\":" + c.json + "}");

    const std::vector<std::string> lines = PrintedLines();
    ASSERT_EQ(lines.size(), 2u);
    // The time differs from run to run, so only the parts of the line before and after it are
    // compared.
    EXPECT_THAT(lines[0], StartsWith("{\"id\":1,\"time\":"));
    EXPECT_THAT(lines[0], EndsWith(",\"service\":" + c.json + ",\"call\":" + c.json +
                                   ",\"args\":{\"text\":" + c.json + "}}"));
}

// The Utf8 literals are split after \xAA because a hex escape takes every hex digit that follows,
// and the "c" of "che" is one. EmbeddedNul passes its length, 3, to keep what follows the zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Strings, OutboxHostileStringTest,
    ::testing::Values(HostileCase{"Quotes", R"(say "hi" and 'bye')", R"("say \"hi\" and 'bye'")"},
                      HostileCase{"SqlInjection", "x'); DROP TABLE events; --",
                                  R"("x'); DROP TABLE events; --")"},
                      HostileCase{"EscapesAndControls", "back\\slash\nline\ttab\x01\x1f",
                                  R"("back\\slash\nline\ttab\u0001\u001f")"},
                      HostileCase{"EmbeddedNul", std::string("a\0b", 3), R"("a\u0000b")"},
                      HostileCase{"InvalidUtf8", "\xff\xfe\xc3(\x80", "\"\xff\xfe\xc3(\x80\""},
                      HostileCase{"Utf8",
                                  "P\xC3\xAA"
                                  "che \xF0\x9F\x8D\x8B",
                                  "\"P\xC3\xAA"
                                  "che \xF0\x9F\x8D\x8B\""},
                      HostileCase{"Empty", "", R"("")"}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Files that cannot serve -------------------------------------------------------------

void MakeNotADatabase(const fs::path& file) {
    std::string text;
    // 200 lines of 22 bytes make 4400 bytes, more than one 4 KiB page, without the header a SQLite
    // file starts with.
    for (int i = 0; i < 200; ++i)
        text += "this is not an outbox\n";
    WriteBytes(file, text);
}

// Leaves a valid database that has a table called events but with other columns, so it opens
// normally and only the shape of the table gives it away.
void MakeForeignTable(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE events (id INTEGER PRIMARY KEY, payload BLOB);"
                           "INSERT INTO events (payload) VALUES (x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A real outbox whose table's root page (page 2, right after the 4 KiB header page) is
// overwritten: SQLite opens it without complaint, only a check of the tree finds it.
void MakeDamagedPage(const fs::path& file) {
    {
        Outbox outbox(file);
        // 12 calls with 1500 bytes of padding come to 18000 bytes, too much for one 4 KiB page, so
        // the table spreads over several pages below its root.
        for (int i = 0; i < 12; ++i)
            outbox.Record("analytics", "NewDesignEvent", Args{{"padding", std::string(1500, 'x')}});
        ASSERT_TRUE(outbox.Flush());
    }
    // Opened for reading as well as writing, because opening for output alone would empty the
    // file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    // A table page begins with its b-tree header, so these bytes destroy what is needed to walk
    // the tree.
    f << std::string(64, '\xA5');
}

void MakeFolder(const fs::path& file) {
    // A folder takes the outbox's place. The file inside lets the test see that its contents move
    // along with it.
    fs::create_directory(file);
    WriteBytes(file / "inside", "kept");
}

struct BadFileCase {
    const char* name;
    // Puts the unusable file or folder at the given path, where the test then opens an outbox.
    void (*make)(const fs::path& file);
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class OutboxBadFileTest : public OutboxFolderTest,
                          public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OutboxBadFileTest, IsMovedAsideWithAWarningAndAFreshOutboxStarts) {
    GetParam().make(file);
    // A failed ASSERT inside a helper leaves only that helper, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFailure());
    const bool regular = fs::is_regular_file(file);
    // Read before the outbox opens and moves things. A folder has no bytes of its own, so the file
    // inside it stands for it.
    const std::string original = regular ? ReadBytes(file) : ReadBytes(file / "inside");

    Outbox outbox(file);
    ASSERT_TRUE(outbox.isOpen());
    const fs::path aside = WithSuffix(file, ".corrupt-1");
    EXPECT_EQ(log.Count(LogType::Warning, file.string()), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, aside.string()));
    // Compared with == inside EXPECT_TRUE, so that a failure does not print the binary contents.
    EXPECT_TRUE((regular ? ReadBytes(aside) : ReadBytes(aside / "inside")) == original)
        << "what was set aside differs from what was there";

    outbox.Record("attribution", "Start", Args::object());

    ASSERT_TRUE(outbox.Flush());
    // Only the new call is listed: the twelve calls of the damaged outbox stay in the file set
    // aside.
    EXPECT_THAT(Calls(outbox.Events()), ElementsAre("Start"));
}

INSTANTIATE_TEST_SUITE_P(Files, OutboxBadFileTest,
                         ::testing::Values(BadFileCase{"NotADatabase", MakeNotADatabase},
                                           BadFileCase{"ForeignTable", MakeForeignTable},
                                           BadFileCase{"DamagedPage", MakeDamagedPage},
                                           BadFileCase{"Folder", MakeFolder}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(OutboxFolderTest, ALeftoverLogGoesAsideWithItsFile) {
    MakeNotADatabase(file);
    const std::string walBytes = "not a write-ahead log either";
    // SQLite looks for a log under the database's name plus "-wal", so one left behind would lie
    // next to the fresh outbox as if it belonged to it.
    WriteBytes(WithSuffix(file, "-wal"), walBytes);

    Outbox outbox(file);
    ASSERT_TRUE(outbox.isOpen());
    // The suffix comes after the new name, so the moved log still matches the moved file.
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-1-wal")), walBytes);
    outbox.Record("attribution", "Start", Args::object());
    ASSERT_TRUE(outbox.Flush());
    EXPECT_THAT(Calls(outbox.Events()), ElementsAre("Start"));
}

TEST_F(OutboxFolderTest, AnOutboxThatCannotBeCreatedDropsCallsUntilItCan) {
    // A regular file stands where a folder is needed, so no outbox can be created below it.
    const fs::path blocker = folder / "data";
    WriteBytes(blocker, "a file where the data folder should be");
    Outbox outbox(blocker / Outbox::FILE_NAME);
    EXPECT_FALSE(outbox.isOpen());
    outbox.Record("analytics", "NewDesignEvent", Args::object());
    // False tells the caller that the call was not stored. The second attempt fails the same way
    // but must not warn again.
    EXPECT_FALSE(outbox.Flush());
    outbox.Record("analytics", "NewDesignEvent", Args::object());
    EXPECT_FALSE(outbox.Flush());
    EXPECT_TRUE(outbox.Events().empty());
    EXPECT_EQ(log.Count(LogType::Warning, blocker.string()), 1); // once, not per call
    EXPECT_EQ(ReadBytes(blocker), "a file where the data folder should be");

    // With the obstacle gone the same object must recover at its next call. The two calls dropped
    // earlier do not come back, so the list holds one.
    fs::remove(blocker);
    outbox.Record("analytics", "NewDesignEvent", Args::object());
    EXPECT_TRUE(outbox.Flush());
    EXPECT_THAT(Calls(outbox.Events()), ElementsAre("NewDesignEvent"));
}

// --- Printing ----------------------------------------------------------------------------

TEST_F(OutboxFolderTest, PrintingGivesOneJsonObjectPerCallInIdOrder) {
    {
        // Nothing is flushed here, so both calls must have reached the file by the time the outbox
        // is destroyed at the end of the block.
        Outbox outbox(file);
        outbox.Record("attribution", "Start", Args{{"appToken", "abc"}});
        outbox.Record("publisherAnalytics", "LevelStarted",
                      Args{{"level", 1}, {"attempt", 1}, {"score", nullptr}});
    }
    const std::vector<std::string> lines = PrintedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], StartsWith("{\"id\":1,\"time\":"));
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    // The five keys are id, time, service, call and args; an extra one would fail.
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first["service"], "attribution");
    EXPECT_EQ(first["call"], "Start");
    EXPECT_EQ(first["args"], nlohmann::json({{"appToken", "abc"}}));
    EXPECT_EQ(second["id"], 2);
    EXPECT_EQ(second["call"], "LevelStarted");
    EXPECT_EQ(second["args"], nlohmann::json({{"level", 1}, {"attempt", 1}, {"score", nullptr}}));
    // Checked first because get<double>() throws on a value that is not a number.
    ASSERT_TRUE(first["time"].is_number());
    EXPECT_LE(first["time"].get<double>(), second["time"].get<double>());
}

TEST_F(OutboxFolderTest, PrintingAMissingOrForeignFileFailsAndChangesNothing) {
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(PrintOutbox(file, out, error));
    EXPECT_THAT(error, HasSubstr(file.string()));
    // Opening a missing database with SQLite's defaults creates it, and printing must not leave
    // such a file behind.
    EXPECT_FALSE(fs::exists(file));

    MakeNotADatabase(file);
    const std::string bytes = ReadBytes(file);
    // Cleared so that the message of the first failure cannot satisfy the check of the second.
    error.clear();
    EXPECT_FALSE(PrintOutbox(file, out, error));
    EXPECT_THAT(error, HasSubstr(file.string()));
    EXPECT_EQ(ReadBytes(file), bytes);
    // Opening an Outbox on this file would move it aside; printing only reads, so the file stays
    // where it is.
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt-1")));
    // `out` was passed to both failed calls, so this shows that neither printed part of a result.
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace engine::test
