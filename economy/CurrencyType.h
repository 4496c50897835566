// The currencies of the game's store, and the two of the store's test component.
#pragma once

#include "drav/EnumNames.h"

#include <array>
#include <cstdint>

enum class CurrencyType : std::int32_t { CASH = 0, XP = 1, LVL = 2 };

// Test only: the currencies of `cointest`.
enum class Coins : std::int32_t { Coin0 = 0, Coin1 = 1 };

template <>
struct DRAV::EnumInfo<CurrencyType> {
    static constexpr const char* typeName = "CurrencyType";
    static constexpr std::array values{EnumEntry<CurrencyType>{CurrencyType::CASH, "CASH"},
                                       EnumEntry<CurrencyType>{CurrencyType::XP, "XP"},
                                       EnumEntry<CurrencyType>{CurrencyType::LVL, "LVL"}};
};

template <>
struct DRAV::EnumInfo<Coins> {
    static constexpr const char* typeName = "Coins";
    static constexpr std::array values{EnumEntry<Coins>{Coins::Coin0, "Coin0"}, EnumEntry<Coins>{Coins::Coin1, "Coin1"}};
};
