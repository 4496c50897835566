/*
 * Changes the balances of a separate Coins store from the arrow keys and mirrors them as text. A
 * key press only calls ChangeBy; the manager's listeners then call the Show methods, which read
 * the balance back. The store is static, so all instances and PlaygroundAction share it.
 */
#include "economy/cointest.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <string>

PP_DEFINE_TYPE(cointest)

void cointest::Reflect(engine::TypeBuilder<cointest>& t) {
    t.Field<&cointest::t1>("t1").Field<&cointest::t2>("t2");
}

CurrencyManager<Coins>& cointest::curencyMan() {
    if (!manager_) manager_ = std::make_unique<CurrencyManager<Coins>>();
    return *manager_;
}

void cointest::ResetForTests() { manager_.reset(); }

void cointest::Start() {
    // Applied before this object's listeners are added, so it does not call them. The balance is a
    // stored setting, so each Start adds to what is there: 25 becomes 50.
    curencyMan().ChangeBy(Coins::Coin0, 25);
    curencyMan().AddListner_BalanceChanged(Coins::Coin0, this, &cointest::ShowCoin0);
    curencyMan().AddListner_BalanceChanged(Coins::Coin1, this, &cointest::ShowCoin1);
    subscribed_ = true;
    // The texts show the balances from the start, not only after the first change.
    ShowCoin0();
    ShowCoin1();
}

void cointest::OnDestroy() {
    // If Start never ran there is nothing to remove, and the calls below would needlessly make the
    // store.
    if (!subscribed_) return;
    curencyMan().RemoveListner_BalanceChanged(Coins::Coin0, this, &cointest::ShowCoin0);
    curencyMan().RemoveListner_BalanceChanged(Coins::Coin1, this, &cointest::ShowCoin1);
}

void cointest::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::UpArrow)) ChangeCoin0(25);
    if (Input::GetKeyDown(KeyCode::DownArrow)) ChangeCoin0(-25);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) ChangeCoin1(-10);
    if (Input::GetKeyDown(KeyCode::RightArrow)) ChangeCoin1(10);
}

void cointest::ShowCoin0() {
    if (engine::Text* text = t1.get()) text->text = std::to_string(curencyMan().GetBalance(Coins::Coin0));
}

void cointest::ShowCoin1() {
    if (engine::Text* text = t2.get()) text->text = std::to_string(curencyMan().GetBalance(Coins::Coin1));
}
