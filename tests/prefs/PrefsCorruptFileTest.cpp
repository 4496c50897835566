// Corrupt settings files: each is moved aside with its bytes intact, a warning names the file,
// the reason and the new name, and the game starts with empty settings. Unreadable ones stay.
#include "tests/prefs/PrefsTestSupport.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::test {
namespace {

std::string FileWithEntries(const std::string& entries) {
    return R"({"version": 1, "entries": [)" + entries + "]}";
}

std::string EntryWith(const std::string& kind, const std::string& value) {
    return R"({"key": "k", "kind": )" + kind + R"(, "value": )" + value + "}";
}

fs::path AsidePath(const fs::path& file, int n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    return aside;
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* reason; // a fragment of the reason the warning gives
};

const std::vector<CorruptCase> CORRUPT_CASES = {
    {"Truncated", FileWithEntries(EntryWith(R"("int")", "3")).substr(0, 30), "not valid JSON"},
    {"GarbageBytes", std::string("\x00\xff\x13garbage\x89PNG", 14), "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"InvalidUtf8InAString", FileWithEntries(EntryWith(R"("string")", "\"\xff\"")),
     "not valid JSON"},
    {"NumberTooLarge", FileWithEntries(EntryWith(R"("float")", "1e400")), "not valid JSON"},
    {"TopLevelNotAnObject", "[1, 2]", "top level"},
    {"MissingVersion", R"({"entries": []})", "missing \"version\""},
    {"WrongVersion", R"({"version": 2, "entries": []})", "unsupported version 2"},
    {"EntriesNotAList", R"({"version": 1, "entries": {}})", "\"entries\" is not a list"},
    {"ExtraTopLevelField", R"({"version": 1, "entries": [], "more": 0})", "unexpected fields"},
    {"EntryNotAnObject", FileWithEntries("3"), "entry 0: not an object"},
    {"MissingKey", FileWithEntries(R"({"kind": "int", "value": 3})"), "entry 0: missing \"key\""},
    {"KeyNotText", FileWithEntries(R"({"key": 5, "kind": "int", "value": 3})"), "key is not text"},
    {"MissingKind", FileWithEntries(R"({"key": "k", "value": 3})"), "missing \"kind\""},
    {"UnknownKind", FileWithEntries(EntryWith(R"("bool")", "true")), "unknown kind \"bool\""},
    {"MissingValue", FileWithEntries(R"({"key": "k", "kind": "int"})"), "missing \"value\""},
    {"IntAsText", FileWithEntries(EntryWith(R"("int")", R"("3")")), "not a valid int"},
    {"IntWithFraction", FileWithEntries(EntryWith(R"("int")", "3.5")), "not a valid int"},
    {"IntOutOfRange", FileWithEntries(EntryWith(R"("int")", "2147483648")), "not a valid int"},
    {"FloatAsText", FileWithEntries(EntryWith(R"("float")", R"("fast")")), "not a valid float"},
    {"FloatOutOfRange", FileWithEntries(EntryWith(R"("float")", "1e39")), "not a valid float"},
    {"NanTextOfANumber", FileWithEntries(EntryWith(R"("float")", R"("nan:0x3f800000")")),
     "not a valid float"},
    {"StringAsNumber", FileWithEntries(EntryWith(R"("string")", "3")), "not a valid string"},
    {"OddHex", FileWithEntries(EntryWith(R"("string")", R"({"hex": "abc"})")),
     "not a valid string"},
    {"BadHexDigit", FileWithEntries(EntryWith(R"("string")", R"({"hex": "zz"})")),
     "not a valid string"},
    {"ExtraEntryField", FileWithEntries(R"({"key": "k", "kind": "int", "value": 3, "x": 0})"),
     "entry 0: unexpected fields"},
    {"DuplicateKey",
     FileWithEntries(EntryWith(R"("int")", "1") + ", " + EntryWith(R"("string")", R"("a")")),
     "duplicate key \"k\""},
};

class PrefsCorruptFileTest : public PrefsFolderTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const CorruptCase& c = GetParam();
    WriteBytes(file, c.bytes);

    EXPECT_FALSE(Prefs::Open(file));

    EXPECT_TRUE(Prefs::Entries().empty());
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_FALSE(fs::exists(file));
    const fs::path aside = AsidePath(file, 1);
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    ASSERT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.Count(LogType::Warning, file.string()), 1);
    EXPECT_EQ(log.Count(LogType::Warning, aside.string()), 1);
    EXPECT_EQ(log.Count(LogType::Warning, c.reason), 1) << log.lines()[0].text;

    // Nothing is written until a real change; then the aside file stays as it was.
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(fs::exists(file));
    Prefs::SetInt("level", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 1);
    EXPECT_EQ(ReadBytes(aside), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptFileTest, ::testing::ValuesIn(CORRUPT_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsFolderTest, TwoCorruptionsInARowMakeTwoAsideFiles) {
    WriteBytes(file, "first");
    EXPECT_FALSE(Prefs::Open(file));
    WriteBytes(file, "second");
    EXPECT_FALSE(Prefs::Open(file));

    EXPECT_EQ(ReadBytes(AsidePath(file, 1)), "first");
    EXPECT_EQ(ReadBytes(AsidePath(file, 2)), "second");
    EXPECT_EQ(log.Count(LogType::Warning, AsidePath(file, 2).string()), 1);
}

// Even a dangling link counts as taken: an earlier aside file is never replaced.
TEST_F(PrefsFolderTest, AnAsideFileNeverReplacesAnother) {
    WriteBytes(AsidePath(file, 1), "older");
    fs::create_symlink(folder / "gone", AsidePath(file, 2));
    WriteBytes(file, "{");

    EXPECT_FALSE(Prefs::Open(file));

    EXPECT_EQ(ReadBytes(AsidePath(file, 1)), "older");
    EXPECT_TRUE(fs::is_symlink(AsidePath(file, 2)));
    EXPECT_EQ(ReadBytes(AsidePath(file, 3)), "{");
}

// A path that cannot be read is not a corrupt file: it may hold the player's progress. It is
// left exactly as it is, one warning says why, the run plays on in memory, no flush writes
// it, and nothing blocks on a pipe.
struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

const std::vector<UnreadableCase> UNREADABLE_CASES = {
    {"Folder",
     [](const fs::path& p) {
         fs::create_directory(p);
         WriteBytes(p / "inside", "kept");
     },
     "not a regular file"},
    {"NamedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    // Reading /proc/self/mem from offset 0 fails with EIO: an I/O error that even root gets.
    {"ReadError", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }, "Input/output error"},
    {"PermissionDenied",
     [](const fs::path& p) {
         WriteBytes(p, R"({"version": 1, "entries": [{"key": "level", "kind": "int", "value": 9}]})");
         fs::permissions(p, fs::perms::none);
     },
     "Permission denied"},
};

class PrefsUnreadableTest : public PrefsFolderTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(PrefsUnreadableTest, IsLeftAsItIsAndNeverWrittenInThatRun) {
    if (std::string(GetParam().name) == "PermissionDenied" && ::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    GetParam().make(file);
    const auto before = fs::symlink_status(file).type();
    // Reading a pipe or /proc/self/mem to compare would block or fail: only their kind is kept.
    const bool comparable = before == fs::file_type::regular || before == fs::file_type::directory;
    const auto snapshot = comparable ? Snapshot(folder) : std::map<fs::path, std::string>{};

    EXPECT_FALSE(Prefs::Open(file));
    EXPECT_TRUE(Prefs::Entries().empty());
    EXPECT_EQ(log.Count(LogType::Warning, GetParam().reason), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "leaving the file as it is"), 1);

    Prefs::SetInt("level", 2);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("level"), 2) << "the run plays on with what is in memory";
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    if (comparable) {
        EXPECT_EQ(Snapshot(folder), snapshot);
    }
    EXPECT_FALSE(fs::exists(AsidePath(file, 1)));
    EXPECT_EQ(log.Count(LogType::Warning, file.string()), 1) << "said once";
    EXPECT_EQ(log.Count(LogType::Error, file.string()), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsUnreadableTest, ::testing::ValuesIn(UNREADABLE_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

// Looking only (the --prefs printout): a corrupt file is reported but neither moved nor written.
TEST_F(PrefsFolderTest, ReadOnlyLeavesACorruptFileWhereItIs) {
    WriteBytes(file, "{ broken");
    const auto snapshot = Snapshot(folder);
    EXPECT_FALSE(Prefs::Open(file, Prefs::OpenMode::ReadOnly));
    EXPECT_EQ(log.Count(LogType::Warning, "left as it is"), 1);
    Prefs::SetInt("level", 3);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(Snapshot(folder), snapshot);
}

} // namespace
} // namespace engine::test
