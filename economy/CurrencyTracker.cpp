/*
 * Turns balance changes in the currency store into a running number on screen. OnEnable shows the
 * balance and subscribes; each change then stops the running count and starts Count as a routine
 * from the number now on show. displayValue holds that number, so an interrupted count goes on
 * without a jump. OnDisable ends the subscription.
 */
#include "economy/CurrencyTracker.h"

#include "economy/Currency.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

PP_DEFINE_TYPE(CurrencyTracker)

void CurrencyTracker::Reflect(engine::TypeBuilder<CurrencyTracker>& t) {
    t.Field<&CurrencyTracker::coinDisplayText>("coinDisplayText")
        .Field<&CurrencyTracker::currencyType>("currencyType")
        .Field<&CurrencyTracker::timeToAnimate>("timeToAnimate")
        .Field<&CurrencyTracker::stepTime>("stepTime")
        .Field<&CurrencyTracker::pauseExternal>("pauseExternal");
}

void CurrencyTracker::OnEnable() {
    savedValue = Currency::coinMan().GetBalance(currencyType);
    Show(savedValue);
    StopCount();
    Currency::coinMan().AddListner_BalanceChanged(currencyType, this, &CurrencyTracker::OnCoinChange);
}

void CurrencyTracker::OnDisable() {
    Currency::coinMan().RemoveListner_BalanceChanged(currencyType, this, &CurrencyTracker::OnCoinChange);
}

void CurrencyTracker::OnCoinChange() {
    savedValue = Currency::coinMan().GetBalance(currencyType);
    StopCount();
    if (gameObject()->activeInHierarchy()) runningTextRoutine = StartRoutine(Count());
    else Show(savedValue);
}

int CurrencyTracker::StepCount() const {
    // A zero, negative or NaN stepTime gives a single step; otherwise 1.0 / 0.05 gives 20.
    if (!(stepTime > 0.0f) || !std::isfinite(timeToAnimate / stepTime)) return 1;
    return std::max(1, int(std::nearbyint(timeToAnimate / stepTime)));
}

engine::Routine CurrencyTracker::Count() {
    double t0 = engine::Time::realtimeSinceStartupAsDouble();
    const int steps = StepCount();
    const float stepSeconds = timeToAnimate / float(steps);
    const std::int32_t start = displayValue;
    // Taken in double because the difference of two int32 balances can overflow.
    const double diff = double(savedValue) - double(start);
    for (int i = 0; i < steps; ++i) {
        while (pauseExternal) {
            co_await engine::NextFrame();
            t0 += engine::Time::deltaTime(); // the count's clock stands still
        }
        co_await engine::WaitForSeconds(stepSeconds);
        const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - t0;
        const double f = timeToAnimate > 0.0f ? std::clamp(elapsed / double(timeToAnimate), 0.0, 1.0) : 1.0;
        // Going from 100 to 200, a quarter of the time shows 125; a late frame skips ahead instead
        // of lagging behind.
        Show(start + std::int32_t(std::nearbyint(f * diff)));
    }
    // The last f may fall short of 1, so the exact balance is written here.
    Show(savedValue);
    // Cleared so that StopCount does not stop a finished routine.
    runningTextRoutine = {};
}

void CurrencyTracker::Show(std::int32_t value) {
    displayValue = value;
    if (engine::Text* text = coinDisplayText.get()) text->text = std::to_string(value);
}

void CurrencyTracker::StopCount() {
    if (runningTextRoutine) StopRoutine(runningTextRoutine);
    runningTextRoutine = {};
}
