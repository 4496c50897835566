// The keyboard keys the engine reports, named the way authored content and input scripts
// spell them ("P", "End", "UpArrow", "Alpha0").
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : unsigned char {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace,
    Insert, Delete, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1,
};
// clang-format on

// Number of key codes, None included; a key's index is its underlying value.
inline constexpr std::size_t KEY_CODE_COUNT = static_cast<std::size_t>(KeyCode::F1) + 1;

// The key's name as content writes it: "A", "Alpha7", "Return", "LeftArrow", "None".
std::string_view KeyCodeName(KeyCode key);

// The key with that name, ignoring case. "None" and unknown names give nullopt, so a caller
// that gets a value always has a real key.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace engine
