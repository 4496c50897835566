// The in-memory side of the stored settings: kinds, fallbacks, deletion, ordering.
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the store's behavior in memory alone: no test here calls Open, so nothing is read from or
// written to disk. The store is static and shared by the whole process, so the fixture resets it
// before and after each test to keep values from leaking between tests. Tests set values, then
// read them back through the typed getters, KindOf and Entries.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Reset(); }
    void TearDown() override { Prefs::Reset(); }
};

TEST_F(PrefsStoreTest, MissingKeysGiveTheFallback) {
    EXPECT_EQ(Prefs::GetInt("level"), 0);
    EXPECT_EQ(Prefs::GetInt("level", 1), 1);
    EXPECT_EQ(Prefs::GetFloat("speed", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("name", "chef"), "chef");
    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::KindOf("level"), std::nullopt);
}

TEST_F(PrefsStoreTest, TheLastWriteDecidesTheKind) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "x");
    EXPECT_EQ(Prefs::KindOf("k"), PrefKind::String);
    EXPECT_EQ(Prefs::GetString("k"), "x");
    // The earlier int 1 is gone, not hidden behind the string: a key holds one value of one kind,
    // so three writes leave one entry.
    EXPECT_EQ(Prefs::GetInt("k", -5), -5);

    Prefs::SetFloat("k", 0.5f);
    EXPECT_EQ(Prefs::KindOf("k"), PrefKind::Float);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
    EXPECT_EQ(Prefs::GetString("k", "fallback"), "fallback");
    EXPECT_EQ(Prefs::Entries().size(), 1u);
}

// A stored value of another kind is not converted, however convertible it looks.
TEST_F(PrefsStoreTest, GetOfAnotherKindGivesTheFallback) {
    Prefs::SetString("n", "42");
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 1.0f);
    // The fallback differs from what a conversion would give: "42" read as an int would be 42, not
    // 7.
    EXPECT_EQ(Prefs::GetInt("n", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("n", 7.0f), 7.0f);
    EXPECT_EQ(Prefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("i", "fb"), "fb");
    EXPECT_EQ(Prefs::GetInt("f", 9), 9);
    EXPECT_EQ(Prefs::GetString("f", "fb"), "fb");
}

TEST_F(PrefsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    // Deleting an absent key is allowed and leaves the others alone.
    Prefs::DeleteKey("missing");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::Entries().empty());
}

TEST_F(PrefsStoreTest, EntriesAreSortedByKey) {
    Prefs::SetString("zeta", "z");
    Prefs::SetInt("Alpha", 1);
    Prefs::SetFloat("alpha", 2.0f);
    Prefs::SetInt("", 0);
    std::vector<std::string> keys;
    for (const PrefEntry& e : Prefs::Entries())
        keys.push_back(e.key);
    // The order is case-sensitive: the empty key comes first, and 'A' (0x41) sorts before 'a'
    // (0x61). "Alpha" and "alpha" are separate keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "Alpha", "alpha", "zeta"}));
    EXPECT_EQ(Prefs::Entries()[2].kind(), PrefKind::Float);
}

// Before Open there is nowhere to write: changes stay in memory, pending.
TEST_F(PrefsStoreTest, AnUnboundStoreKeepsChangesInMemory) {
    Prefs::SetInt("level", 4);
    // True here does not mean saved: without a file Flush has nothing to fail at, and dirty stays
    // set.
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(Prefs::dirty());
    EXPECT_TRUE(Prefs::file().empty());
    EXPECT_EQ(Prefs::GetInt("level"), 4);
}

} // namespace
} // namespace engine
