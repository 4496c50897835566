// CurrencyTracker: shows one balance of the game's currency store as text and, when it
// changes, counts to the new balance in small steps (timeToAnimate / stepTime steps, each
// value taken from the real-time fraction of the animation, the last exactly the balance).
// While pauseExternal is set a running count holds still. Listens only while enabled;
// enabling shows the current balance at once.
#pragma once

#include "economy/CurrencyType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine {
class Text;
}

class CurrencyTracker final : public engine::Component {
    PP_COMPONENT(CurrencyTracker, engine::Component)

    engine::Ref<engine::Text> coinDisplayText;
    CurrencyType currencyType = CurrencyType::CASH;
    float timeToAnimate = 1.0f; // seconds per count
    float stepTime = 0.05f;     // nominal seconds between two shown values
    std::int32_t savedValue = 0;
    std::int32_t displayValue = 0;
    bool pauseExternal = false;
    engine::RoutineHandle runningTextRoutine;

    static void Reflect(engine::TypeBuilder<CurrencyTracker>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnCoinChange();

    // The number of steps of one count: timeToAnimate / stepTime to the nearest integer (at
    // least 1, so that a count always ends on the balance).
    int StepCount() const;

private:
    engine::Routine Count();
    void Show(std::int32_t value);
    void StopCount();
};
