/*
 * Subscribes to the click of the Button on its own object and turns each click into one call on
 * the store, bar, screen states or board that the action string picks. The subscription is kept in
 * click_ so that OnDestroy can end it.
 */
#include "economy/PlaygroundAction.h"

#include "economy/BarUI.h"
#include "economy/Currency.h"
#include "economy/PlaygroundBoard.h"
#include "economy/cointest.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

PP_DEFINE_TYPE(PlaygroundAction)

void PlaygroundAction::Reflect(engine::TypeBuilder<PlaygroundAction>& t) {
    t.Field<&PlaygroundAction::action>("action")
        .Field<&PlaygroundAction::currency>("currency")
        .Field<&PlaygroundAction::coin>("coin")
        .Field<&PlaygroundAction::amount>("amount")
        .Field<&PlaygroundAction::bar>("bar")
        .Field<&PlaygroundAction::state>("state")
        .Field<&PlaygroundAction::board>("board");
}

void PlaygroundAction::Start() {
    if (engine::Button* button = GetComponent<engine::Button>()) click_ = button->onClick.Subscribe([this] { Click(); });
    else engine::Log::Error("PlaygroundAction on {0}: no Button on the object", name());
}

void PlaygroundAction::OnDestroy() {
    if (engine::Button* button = GetComponent<engine::Button>()) button->onClick.Unsubscribe(click_);
}

void PlaygroundAction::Click() {
    // Rounded to the nearest whole number, halves away from zero: 2.5 gives 3, -2.5 gives -3.
    const int change = int(std::lround(amount));
    if (action == "currency") {
        Currency::Transaction(currency, change);
    } else if (action == "coin") {
        // Every index but 0 means Coin1.
        cointest::curencyMan().ChangeBy(coin == 0 ? Coins::Coin0 : Coins::Coin1, change);
    } else if (action == "bar") {
        // Counts from the target, not the value on show, so a click during an animation builds on
        // the last one; 95 plus 10 is clamped to 100.
        if (BarUI* b = bar.get()) b->LoadValue(std::clamp(b->valueTarget + amount, 0.0f, 100.0f), 100.0f, false, true);
    } else if (action == "state") {
        GameStateManager::RequestSwitch(state);
    } else if (action == "roll") {
        if (PlaygroundBoard* b = board.get()) b->Roll();
    } else {
        engine::Log::Error("PlaygroundAction on {0}: unknown action \"{1}\"", name(), action);
    }
}
