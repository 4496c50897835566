// Names of enumeration values, for the places that show or read them as text (stored-setting
// keys, CSV cells, log lines). An enumeration opts in by specialising EnumInfo next to its
// declaration:
//
//   template <> struct DRAV::EnumInfo<CurrencyType> {
//       static constexpr const char* typeName = "CurrencyType";
//       static constexpr std::array values{EnumEntry<CurrencyType>{CurrencyType::CASH, "CASH"}, ...};
//   };
//
// `values` lists every value once, in ascending order of its integer value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace DRAV {

template <class T>
struct EnumEntry {
    T value;
    const char* name;
};

template <class T>
struct EnumInfo; // specialised per enumeration

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    { EnumInfo<T>::typeName } -> std::convertible_to<const char*>;
    EnumInfo<T>::values;
};

// The value's name; a value outside the list shows as its integer.
template <NamedEnum T>
std::string EnumName(T value) {
    for (const auto& e : EnumInfo<T>::values)
        if (e.value == value) return e.name;
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
}

// The value of that exact name, or none.
template <NamedEnum T>
std::optional<T> EnumFromName(std::string_view name) {
    for (const auto& e : EnumInfo<T>::values)
        if (name == e.name) return e.value;
    return std::nullopt;
}

template <NamedEnum T>
constexpr const char* EnumTypeName() {
    return EnumInfo<T>::typeName;
}

} // namespace DRAV
