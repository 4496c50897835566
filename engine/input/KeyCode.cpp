// Key names: one table, indexed by the key's value, checked at compile time.
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Converts key codes to names and back from one constexpr table. KeyCodeName indexes the table by
// the key's value, while KeyCodeFromName walks it row by row and returns the key stored in the
// first match. The direct indexing is right only while row i holds the key of value i, so a
// static_assert stops the build when a row is misplaced.
struct KeyName {
    KeyCode key;
    std::string_view name;
};

using enum KeyCode;

// clang-format off
constexpr std::array<KeyName, KEY_CODE_COUNT> KEY_NAMES = {{
    {None, "None"},
    {A, "A"}, {B, "B"}, {C, "C"}, {D, "D"}, {E, "E"}, {F, "F"}, {G, "G"}, {H, "H"}, {I, "I"},
    {J, "J"}, {K, "K"}, {L, "L"}, {M, "M"}, {N, "N"}, {O, "O"}, {P, "P"}, {Q, "Q"}, {R, "R"},
    {S, "S"}, {T, "T"}, {U, "U"}, {V, "V"}, {W, "W"}, {X, "X"}, {Y, "Y"}, {Z, "Z"},
    {Alpha0, "Alpha0"}, {Alpha1, "Alpha1"}, {Alpha2, "Alpha2"}, {Alpha3, "Alpha3"},
    {Alpha4, "Alpha4"}, {Alpha5, "Alpha5"}, {Alpha6, "Alpha6"}, {Alpha7, "Alpha7"},
    {Alpha8, "Alpha8"}, {Alpha9, "Alpha9"},
    {Space, "Space"}, {Escape, "Escape"}, {Return, "Return"}, {Tab, "Tab"},
    {Backspace, "Backspace"},
    {Insert, "Insert"}, {Delete, "Delete"}, {Home, "Home"}, {End, "End"}, {PageUp, "PageUp"},
    {PageDown, "PageDown"},
    {UpArrow, "UpArrow"}, {DownArrow, "DownArrow"}, {LeftArrow, "LeftArrow"},
    {RightArrow, "RightArrow"},
    {F1, "F1"},
}};
// clang-format on

constexpr bool TableMatchesEnum() {
    // A forgotten last row is caught too: the array's unfilled tail is zeroed, so its key reads as
    // None (0), which differs from its index.
    for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (static_cast<std::size_t>(KEY_NAMES[i].key) != i) return false;
    }
    return true;
}
static_assert(TableMatchesEnum(), "KEY_NAMES must list every KeyCode in declaration order");

// ASCII only and independent of the locale: 'P' becomes 'p', digits pass through.
constexpr char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths must match as well, so "F" does not find "F1".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A value cast from outside the enum reads as "None" instead of indexing past the table.
    return index < KEY_NAMES.size() ? KEY_NAMES[index].name : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Skip None: a script or a scene that names a key means a real one.
    for (std::size_t i = 1; i < KEY_NAMES.size(); ++i) {
        if (EqualsIgnoringCase(KEY_NAMES[i].name, name)) return KEY_NAMES[i].key;
    }
    return std::nullopt;
}

} // namespace engine
