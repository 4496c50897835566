// Whether an integer names a member of an enumeration, found at compile time from the
// compiler's own spelling of each value (a member prints as its name, any other value as a
// cast), so that enumerations need no hand-written member lists. Values from ENUM_SCAN_MIN to
// ENUM_SCAN_MAX are looked at (every value of a one-byte type); a member beyond them would be
// refused, so give such an enumeration a one-byte type or make it a flag set.
//
// A bit-flag enumeration says so with `template <> inline constexpr bool IS_FLAG_SET<E> = true;`:
// then any combination of its members is a member. An open enumeration, a typed number whose
// values the content chooses (an identifier, say), says `IS_OPEN_SET<E> = true`: every value of
// its underlying type is a member.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
inline constexpr bool IS_FLAG_SET = false;
template <class E>
inline constexpr bool IS_OPEN_SET = false;

inline constexpr int ENUM_SCAN_MIN = -8;
inline constexpr int ENUM_SCAN_MAX = 127;

namespace detail {

template <auto V>
constexpr bool IsNamedEnumerator() {
    // g++: "... [with auto V = engine::LightType::Point]" or "[with auto V = (engine::LightType)7]";
    // clang: "[V = engine::LightType::Point]" or "[V = (engine::LightType)7]".
    constexpr std::string_view name = __PRETTY_FUNCTION__;
    constexpr std::size_t eq = name.rfind("= ");
    return eq != std::string_view::npos && name[eq + 2] != '(' && name[eq + 2] != '-' &&
           !(name[eq + 2] >= '0' && name[eq + 2] <= '9');
}

template <class E>
constexpr int ScanMin() {
    using U = std::underlying_type_t<E>;
    return sizeof(U) == 1 ? static_cast<int>(std::numeric_limits<U>::min()) : ENUM_SCAN_MIN;
}
template <class E>
constexpr int ScanMax() {
    using U = std::underlying_type_t<E>;
    return sizeof(U) == 1 ? static_cast<int>(std::numeric_limits<U>::max()) : ENUM_SCAN_MAX;
}

template <class E, std::size_t... I>
constexpr std::array<bool, sizeof...(I)> NamedTable(std::index_sequence<I...>) {
    return {IsNamedEnumerator<static_cast<E>(ScanMin<E>() + static_cast<int>(I))>()...};
}

template <class E>
inline constexpr auto NAMED = NamedTable<E>(std::make_index_sequence<std::size_t(ScanMax<E>() - ScanMin<E>() + 1)>());

// A plain enumeration without a fixed type may not even hold the scanned values.
template <class E>
constexpr bool ScanCovers() {
    return !std::is_convertible_v<E, int> || sizeof(std::underlying_type_t<E>) >= sizeof(int);
}

} // namespace detail

// True when `value` is a member of E (or, for a flag set, a combination of members). An
// enumeration the scan cannot cover accepts every value of its underlying type.
template <class E>
constexpr bool IsEnumMember(long long value) {
    if constexpr (IS_OPEN_SET<E>) {
        using U = std::underlying_type_t<E>;
        return value >= static_cast<long long>(std::numeric_limits<U>::min()) &&
               value <= static_cast<long long>(std::numeric_limits<U>::max());
    } else if constexpr (IS_FLAG_SET<E>) {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        U all = 0;
        for (int v = std::max(0, detail::ScanMin<E>()); v <= detail::ScanMax<E>(); ++v)
            if (detail::NAMED<E>[std::size_t(v - detail::ScanMin<E>())]) all |= U(v);
        return value >= 0 && (static_cast<unsigned long long>(value) & ~static_cast<unsigned long long>(all)) == 0;
    } else if constexpr (!detail::ScanCovers<E>()) {
        return true;
    } else {
        if (value < detail::ScanMin<E>() || value > detail::ScanMax<E>()) return false;
        return detail::NAMED<E>[std::size_t(value - detail::ScanMin<E>())];
    }
}

} // namespace engine
