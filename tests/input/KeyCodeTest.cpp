// Key names: the spelling content and scripts use, and the way back from a name.
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Sends each key's name back through KeyCodeFromName, then pins some exact spellings and the names
// a lookup refuses; the loop starts at 1 because None has a name but no way back from it.
TEST(KeyCodeTest, EveryKeyNameLeadsBackToItsKey) {
    for (std::size_t i = 1; i < KEY_CODE_COUNT; ++i) {
        const auto key = static_cast<KeyCode>(i);
        SCOPED_TRACE(KeyCodeName(key));
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key);
    }
}

// The round trip would pass with any consistent spelling, so the names that content relies on are
// fixed here.
TEST(KeyCodeTest, NamesAsContentWritesThem) {
    const struct {
        KeyCode key;
        std::string_view name;
    } cases[] = {
        {KeyCode::P, "P"},           {KeyCode::End, "End"},         {KeyCode::Insert, "Insert"},
        {KeyCode::UpArrow, "UpArrow"}, {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Return, "Return"},
        {KeyCode::None, "None"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeName(c.key), c.name);
}

TEST(KeyCodeTest, LookupIgnoresCaseAndRefusesUnknownNamesAndNone) {
    EXPECT_EQ(KeyCodeFromName("uparrow"), KeyCode::UpArrow);
    EXPECT_EQ(KeyCodeFromName("SPACE"), KeyCode::Space);
    // Names match whole: a prefix ("Up"), a bare digit ("0" for Alpha0) and a trailing blank all
    // fail.
    for (std::string_view name : {"Foo", "", "None", "Up", "0", "P "}) {
        EXPECT_EQ(KeyCodeFromName(name), std::nullopt) << "'" << name << "'";
    }
}

} // namespace
} // namespace engine
