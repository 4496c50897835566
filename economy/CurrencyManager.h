// CurrencyManager<T>: integer balances, one per value of the enumeration T, each persisted as
// the stored setting "BALANCE_<type name>_<value name>" (DRAV::HardData<int>). No balance goes
// below zero: a spend larger than the balance is refused as a whole. Each currency has its own
// listeners, called in subscription order after every stored write of its balance.
//
// A currency exists from its first use (any operation); its initial value is decided by the
// first EnsureInit for it (0 when another operation comes first). Its setting is created on
// the first read or write of the balance. One design for every T: the game's store
// (Currency, keyed by CurrencyType) and the test component's (cointest, keyed by Coins).
// Main thread only. Not copyable: the currencies' relays point back at the manager.
#pragma once

#include "drav/EnumNames.h"
#include "drav/HardData.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

template <DRAV::NamedEnum T>
class CurrencyManager {
public:
    using Listeners = engine::Event<>;

    class CurrencyNatural {
    public:
        T id;
        std::string idText;
        std::string hardDataID;
        engine::Event<> onBalanceChanged;
        std::int32_t initialValue;

        // Touches no stored setting.
        CurrencyNatural(T ID, std::int32_t initValue, std::function<void()> onChange)
            : id(ID), idText(DRAV::EnumName(ID)),
              hardDataID(fmt::format("BALANCE_{0}_{1}", DRAV::EnumTypeName<T>(), idText)), initialValue(initValue) {
            onBalanceChanged.Subscribe(std::move(onChange));
        }

        std::int32_t balance() { return Setting().value(); }
        void SetBalance(std::int32_t value) {
            Setting().SetValue(value);
            onBalanceChanged.Invoke();
        }
        // Never below zero; and never past the largest balance, which would wrap to a negative.
        bool IsChangeValid(std::int32_t value) {
            const std::int64_t after = std::int64_t(balance()) + value;
            return (value >= 0 || after >= 0) && after <= std::numeric_limits<std::int32_t>::max();
        }
        void ChangeValueBy(std::int32_t value) {
            if (IsChangeValid(value)) SetBalance(balance() + value);
        }

    private:
        DRAV::HardData<std::int32_t>& Setting() {
            if (!balance_) balance_.emplace(hardDataID, initialValue);
            return *balance_;
        }
        std::optional<DRAV::HardData<std::int32_t>> balance_;
    };

    CurrencyManager() = default;
    CurrencyManager(const CurrencyManager&) = delete;
    CurrencyManager& operator=(const CurrencyManager&) = delete;

    // Creates the currency with initial value `ini` when it has no record yet.
    void EnsureInit(T id, std::int32_t ini) {
        if (naturals.contains(id)) return;
        balanceChangeEvents.try_emplace(id);
        naturals.try_emplace(id, id, ini, [this, id] {
            auto it = balanceChangeEvents.find(id);
            if (it != balanceChangeEvents.end() && !it->second.empty()) it->second.Invoke();
        });
    }

    engine::Subscription AddListner_BalanceChanged(T id, std::function<void()> onChange) {
        EnsureInit(id, 0);
        return balanceChangeEvents[id].Subscribe(std::move(onChange));
    }
    template <class O>
    void AddListner_BalanceChanged(T id, O* object, void (O::*method)()) {
        EnsureInit(id, 0);
        balanceChangeEvents[id].Subscribe(object, method);
    }
    void RemoveListner_BalanceChanged(T id, engine::Subscription onChange) {
        EnsureInit(id, 0);
        balanceChangeEvents[id].Unsubscribe(onChange);
    }
    // Removes the last subscription of this member function on this object, if any.
    template <class O>
    void RemoveListner_BalanceChanged(T id, O* object, void (O::*method)()) {
        EnsureInit(id, 0);
        balanceChangeEvents[id].Unsubscribe(object, method);
    }

    // True when applied (one stored write, one call of the listeners); false when refused.
    bool ChangeBy(T id, std::int32_t change) {
        EnsureInit(id, 0);
        CurrencyNatural& natural = naturals.at(id);
        if (!natural.IsChangeValid(change)) return false;
        natural.ChangeValueBy(change);
        return true;
    }

    std::int32_t GetBalance(T id) {
        EnsureInit(id, 0);
        return naturals.at(id).balance();
    }

    std::map<T, CurrencyNatural> naturals;
    std::map<T, Listeners> balanceChangeEvents;
};
