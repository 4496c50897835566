// Currency: the game's currency store (CurrencyManager<CurrencyType>), made on first use with
// the build flavour's starting cash and level 1. Apart from the game manager's "coin", which
// the level flow pays into: nothing in the level flow spends or earns through this store.
#pragma once

#include "economy/CurrencyManager.h"
#include "economy/CurrencyType.h"

#include <cstdint>
#include <memory>

class Currency {
public:
    Currency() = delete;

    static CurrencyManager<CurrencyType>& coinMan();
    static std::int32_t Balance(CurrencyType type) { return coinMan().GetBalance(type); }
    // Applies `value` unless it spends in a build that disables coin reduction (then nothing
    // happens). Whether a spend was refused is not passed on.
    static void Transaction(CurrencyType type, std::int32_t value);

    // Tests only: the store is made anew on the next use.
    static void ResetForTests();

private:
    static inline std::unique_ptr<CurrencyManager<CurrencyType>> _coinMan;
};
