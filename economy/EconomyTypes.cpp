// The list of the economy's component types.
#include "economy/EconomyTypes.h"

#include "economy/BarUI.h"
#include "economy/CurrencyTracker.h"
#include "economy/PlaygroundAction.h"
#include "economy/PlaygroundBoard.h"
#include "economy/cointest.h"

// A new component type of the economy needs its own StaticType call here, or this function leaves
// it out.
void RegisterEconomyTypes() {
    CurrencyTracker::StaticType();
    BarUI::StaticType();
    cointest::StaticType();
    PlaygroundAction::StaticType();
    PlaygroundBoard::StaticType();
}
