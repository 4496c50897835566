/*
 * Makes the balance store on first access and passes changes to it, except spends in builds that
 * forbid them.
 */
#include "economy/Currency.h"

#include "shell/SpecialBuildManager.h"

CurrencyManager<CurrencyType>& Currency::coinMan() {
    if (!_coinMan) {
        _coinMan = std::make_unique<CurrencyManager<CurrencyType>>();
        // These calls come first because any other operation would fix the initial value at 0.
        _coinMan->EnsureInit(CurrencyType::CASH, SpecialBuildManager::initialCoinBonus());
        _coinMan->EnsureInit(CurrencyType::LVL, 1);
    }
    return *_coinMan;
}

void Currency::Transaction(CurrencyType type, std::int32_t value) {
    if (value < 0 && SpecialBuildManager::disableCoinReduction()) return;
    coinMan().ChangeBy(type, value);
}

void Currency::ResetForTests() { _coinMan.reset(); }
