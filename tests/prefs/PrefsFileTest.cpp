// The stored settings through their file: exact round trips, the file's form, deletions,
// flushing only when dirty, missing files and folders, leftovers of a killed writer.
#include "tests/prefs/PrefsTestSupport.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <random>

namespace engine::test {
namespace {

// Drives the settings store through a real file and checks what comes back. A typical test opens
// the path, sets values and calls the fixture's Reopen, which flushes, resets the store and loads
// again, so a value read afterwards can only have come from disk. Other tests skip one half of
// that trip: they write the bytes by hand before opening, or compare the flushed bytes directly.
// The store is static state, so the fixture resets it around each test. Floats are compared by bit
// pattern, because NaN never equals itself and 0.0 equals -0.0.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Texts that trip up writers: escapes, control bytes, NUL, multi-byte UTF-8 and bytes that
// are not UTF-8 at all (stray continuation, truncated sequence, overlong form, surrogate).
const std::vector<std::string>& TrickyTexts() {
    // The texts must stay distinct, since the round-trip test also uses them as keys and a repeat
    // would overwrite the earlier index. Those with an inner NUL need an explicit length:
    // "nul\0inside" is 10 bytes, but built from the bare literal it would end after "nul".
    static const std::vector<std::string> texts = {
        "",
        "plain",
        "\"quoted\" and \\backslashed\\",
        "line\nbreak\r\n\ttab",
        std::string("nul\0inside", 10),
        "\x01\x1f\x7f",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8d\x8b",
        "}], {\"key\": \"injected\"",
        "\xff\xfe",
        "\x80 stray",
        "cut \xe6\x97",
        "\xc0\xaf",
        "\xed\xa0\x80",
        std::string(70000, 'x'),
    };
    return texts;
}

TEST_F(PrefsFolderTest, EveryKindRoundTripsThroughTheFile) {
    ASSERT_TRUE(Prefs::Open(file));
    const std::vector<int> ints = {0, 1, -1, 3, INT_MAX, INT_MIN, -123456789};
    // Edge values for a decimal writer: signed zeros, both ends of the normal range, the smallest
    // subnormals and the infinities. The last two patterns are NaNs whose sign or payload differs
    // from the usual quiet NaN, so collapsing every NaN into one would fail the test.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1.0f / 3.0f,
                                       16777217.0f,
                                       FLT_MIN,
                                       -FLT_MIN,
                                       FLT_MAX,
                                       -FLT_MAX,
                                       FLT_TRUE_MIN,
                                       -FLT_TRUE_MIN,
                                       FLT_EPSILON,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::bit_cast<float>(0xffc00001u),
                                       std::bit_cast<float>(0x7f800001u)};
    const std::vector<std::string>& texts = TrickyTexts();
    for (std::size_t i = 0; i < ints.size(); ++i)
        Prefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        Prefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Prefs::SetString("text" + std::to_string(i), texts[i]);
        Prefs::SetInt(texts[i], static_cast<int>(i)); // the same texts as keys
    }

    Reopen();

    // Loading must be silent: a rejected file would leave a warning here.
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
    // The fallback 42 is not among the stored values, so a lost entry cannot pass for a correct
    // one. The float and text checks below pick their fallbacks the same way.
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(Prefs::GetInt("int" + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const std::string key = "float" + std::to_string(i);
        EXPECT_EQ(Prefs::KindOf(key), PrefKind::Float) << key;
        EXPECT_EQ(Bits(Prefs::GetFloat(key, 42.0f)), Bits(floats[i])) << key;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(Prefs::GetString("text" + std::to_string(i), "fallback"), texts[i]) << i;
        EXPECT_EQ(Prefs::GetInt(texts[i], -1), static_cast<int>(i)) << i;
    }
    // Each text counts twice, once as a value and once as a key: 7 ints + 17 floats + 2 * 14 texts
    // = 52 entries. A smaller total would mean that two keys had merged.
    EXPECT_EQ(Prefs::Entries().size(), ints.size() + floats.size() + 2 * texts.size());
}

// Catches decimal forms that read back one ulp off.
TEST_F(PrefsFolderTest, RandomFloatBitPatternsRoundTripExactly) {
    ASSERT_TRUE(Prefs::Open(file));
    // The fixed seed gives the same patterns on every run, so a failing entry number can be
    // reproduced. Each draw is a full 32-bit value, which lets NaNs and subnormals turn up as
    // well.
    std::mt19937 rng(20240611);
    std::vector<std::uint32_t> patterns(5000);
    for (std::uint32_t& bits : patterns)
        bits = rng();
    for (std::size_t i = 0; i < patterns.size(); ++i)
        Prefs::SetFloat(std::to_string(i), std::bit_cast<float>(patterns[i]));

    Reopen();

    for (std::size_t i = 0; i < patterns.size(); ++i)
        ASSERT_EQ(Bits(Prefs::GetFloat(std::to_string(i))), patterns[i]) << "entry " << i;
}

TEST_F(PrefsFolderTest, TheFileIsReadableJsonSortedByKey) {
    ASSERT_TRUE(Prefs::Open(file));
    // Set out of key order on purpose: name, volume, level, blob must come out as blob, level,
    // name, volume.
    Prefs::SetString("name", "Chef \"Ana\"\n");
    Prefs::SetFloat("volume", 0.8f);
    Prefs::SetInt("level", 3);
    Prefs::SetString("blob", "\xff");
    ASSERT_TRUE(Prefs::Flush());

    // The byte 0xff is not valid UTF-8, so it cannot be a JSON string and takes the hex form. 0.8f
    // appears as 0.8, the short decimal that reads back to the same float, not as the longer
    // expansion of its exact value.
    EXPECT_EQ(ReadBytes(file),
              "{\n"
              "  \"version\": 1,\n"
              "  \"entries\": [\n"
              "    {\"key\": \"blob\", \"kind\": \"string\", \"value\": {\"hex\":\"ff\"}},\n"
              "    {\"key\": \"level\", \"kind\": \"int\", \"value\": 3},\n"
              "    {\"key\": \"name\", \"kind\": \"string\", \"value\": \"Chef \\\"Ana\\\"\\n\"},\n"
              "    {\"key\": \"volume\", \"kind\": \"float\", \"value\": 0.8}\n"
              "  ]\n"
              "}\n");
}

// A person may edit the file: integral floats, exponents, hex texts and any member order load.
TEST_F(PrefsFolderTest, AHandWrittenFileLoads) {
    // Hex works for keys too: 6b is the letter k, which is why the last entry is read below as
    // "k". Its value 00ff is two bytes, a NUL and 0xff.
    WriteBytes(file, R"({"entries": [
        {"value": 2, "kind": "float", "key": "two"},
        {"key": "tiny", "kind": "float", "value": 1.5e-3},
        {"key": "neg", "kind": "int", "value": -7},
        {"key": {"hex": "6b"}, "kind": "string", "value": {"hex": "00ff"}}
    ], "version": 1})");
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetFloat("two"), 2.0f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1.5e-3f);
    EXPECT_EQ(Prefs::GetInt("neg"), -7);
    EXPECT_EQ(Prefs::GetString("k"), std::string("\0\xff", 2));
    // Loading is not a change, even when the file's layout differs from the one Flush writes.
    EXPECT_FALSE(Prefs::dirty());
}

TEST_F(PrefsFolderTest, DeletionsReachTheFile) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    // Puts both keys on disk first, so the deletion has to remove something the file already
    // holds.
    Reopen();

    Prefs::DeleteKey("drop");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("drop"));
    EXPECT_EQ(Prefs::GetInt("keep"), 1);

    Prefs::DeleteAll();
    Reopen();
    EXPECT_TRUE(Prefs::Entries().empty());
    // Deleting everything leaves a file with no entries; it does not remove the file.
    EXPECT_TRUE(fs::exists(file));
}

// The file is replaced by a marker after each flush: a flush that writes would overwrite it.
TEST_F(PrefsFolderTest, FlushWritesOnlyWhenSomethingChanged) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 3);
    Prefs::SetFloat("zero", 0.0f);
    Prefs::SetString("name", "ana");
    ASSERT_TRUE(Prefs::Flush());
    const std::string MARKER = "not rewritten";
    // Writes the marker behind the store's back, then expects a flush that reports success and
    // leaves it alone. The marker is not valid JSON, so the file must not be reopened while it is
    // in place.
    const auto expectNoWrite = [&](const char* step) {
        WriteBytes(file, MARKER);
        EXPECT_FALSE(Prefs::dirty()) << step;
        EXPECT_TRUE(Prefs::Flush()) << step;
        EXPECT_EQ(ReadBytes(file), MARKER) << step;
    };

    expectNoWrite("nothing changed");
    Prefs::SetInt("level", 3);
    Prefs::SetFloat("zero", 0.0f);
    Prefs::SetString("name", "ana");
    expectNoWrite("the same values again");
    Prefs::DeleteKey("missing");
    expectNoWrite("deleting a missing key");

    // -0.0f == 0.0f is true, yet the bits differ, so this must count as a change; comparing with
    // == would lose the sign.
    Prefs::SetFloat("zero", -0.0f);
    EXPECT_TRUE(Prefs::dirty());
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_NE(ReadBytes(file), MARKER);
    EXPECT_FALSE(Prefs::dirty());

    Prefs::DeleteAll();
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Flush());
    expectNoWrite("deleting all of nothing");
}

TEST_F(PrefsFolderTest, AMissingFileStartsEmptyAndTheFirstChangeCreatesItsFolder) {
    // Must be set before Open, and on the fixture's own member, because Reopen loads from that
    // member.
    file = folder / "data" / "nested" / "prefs.json";
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::file(), file);
    EXPECT_TRUE(Prefs::Entries().empty());
    // With nothing to save, Flush succeeds without creating the folders; only the first real
    // change does that.
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(fs::exists(folder / "data"));

    Prefs::SetInt("level", 2);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PrefsFolderTest, ALeftoverTemporaryFileDoesNotDisturbLoading) {
    ASSERT_TRUE(Prefs::Open(file));
    Prefs::SetInt("level", 5);
    ASSERT_TRUE(Prefs::Flush());
    const fs::path temp = TempOf(file);
    // Cut off inside the word "entries", so loading this file instead of the real one would fail.
    WriteBytes(temp, "{\"version\": 1, \"entr"); // a writer killed halfway

    Prefs::Reset();
    EXPECT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    // The next write goes through the same temporary path, so it must cope with the leftover and
    // have none behind it when done.
    Prefs::SetInt("level", 6);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 6);
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(PrefsFolderTest, OpenReplacesWhatWasInMemory) {
    // Set before any file is bound; Open must drop both the value and its pending state, or the
    // next flush would write it into the opened file.
    Prefs::SetInt("unsaved", 1);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    EXPECT_FALSE(Prefs::dirty());
}

} // namespace
} // namespace engine::test
