// cointest: a test component of the currency store, on a store of its own keyed by Coins.
// The arrow keys change the balances (up +25 / down -25 on Coin0, right +10 / left -10 on
// Coin1); t1 and t2 show them. A refused change does nothing.
#pragma once

#include "economy/CurrencyManager.h"
#include "economy/CurrencyType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Text;
}

class cointest final : public engine::Component {
    PP_COMPONENT(cointest, engine::Component)

    engine::Ref<engine::Text> t1;
    engine::Ref<engine::Text> t2;

    static void Reflect(engine::TypeBuilder<cointest>& t);

    static CurrencyManager<Coins>& curencyMan();
    static void ResetForTests();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the arrow keys do, for buttons that stand in for them.
    void ChangeCoin0(int change) { curencyMan().ChangeBy(Coins::Coin0, change); }
    void ChangeCoin1(int change) { curencyMan().ChangeBy(Coins::Coin1, change); }

private:
    void ShowCoin0();
    void ShowCoin1();
    static inline std::unique_ptr<CurrencyManager<Coins>> manager_;
    bool subscribed_ = false;
};
