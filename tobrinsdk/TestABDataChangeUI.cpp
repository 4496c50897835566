// One row of the A/B test panel.
#include "tobrinsdk/TestABDataChangeUI.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace TobrinSDK {

// Lets a tester step through the predefined values of one setting. Load copies the entry, finds
// the stored value among its definitions and wires the buttons; Next and Previous only move the
// selection and redraw, and the setting itself changes in Apply.
PP_DEFINE_TYPE_NAMED(TestABDataChangeUI, "TobrinSDK.TestABDataChangeUI")

void TestABDataChangeUI::Reflect(engine::TypeBuilder<TestABDataChangeUI>& t) {
    t.Field<&TestABDataChangeUI::typeTitleText>("typeTitleText")
        .Field<&TestABDataChangeUI::valueText>("valueText")
        .Field<&TestABDataChangeUI::nextValueButton>("nextValueButton")
        .Field<&TestABDataChangeUI::prevValueButton>("prevValueButton");
}

void TestABDataChangeUI::Load(const ABKeep& entry) {
    keep = entry;
    loaded = true;
    ab = entry.hardAB;
    N = static_cast<std::int32_t>(keep.displayDefinitions.size());
    // Stays -1 when the stored value matches no definition. The loop does not stop at a match, so
    // among duplicate values the last one is selected.
    selectionIndex = -1;
    std::string stored;
    if (ab) ab->GetValue(stored);
    for (std::int32_t i = 0; i < N; ++i)
        if (stored == keep.displayDefinitions[static_cast<std::size_t>(i)].value) selectionIndex = i;
    if (typeTitleText) typeTitleText->text = ab ? ab->GetKey() : keep.title;
    Refresh();
    if (nextValueButton) {
        nextValueButton->onClick.Clear();
        nextValueButton->onClick.Subscribe(this, &TestABDataChangeUI::Next);
    }
    if (prevValueButton) {
        prevValueButton->onClick.Clear();
        prevValueButton->onClick.Subscribe(this, &TestABDataChangeUI::Previous);
    }
}

std::string TestABDataChangeUI::DisplayText() const {
    if (selectionIndex < 0 || selectionIndex >= N) return std::string(SILENT);
    const ABDisplayDefinitions& d = keep.displayDefinitions[static_cast<std::size_t>(selectionIndex)];
    return d.significance.empty() ? d.value : d.significance;
}

void TestABDataChangeUI::Refresh() {
    if (valueText) valueText->text = DisplayText();
}

void TestABDataChangeUI::Next() {
    if (N <= 0) return;
    // Wraps at the end: with N = 3, index 2 goes to 0. From -1 both buttons go to the first value.
    selectionIndex = selectionIndex < 0 ? 0 : (selectionIndex + 1) % N;
    Refresh();
}

void TestABDataChangeUI::Previous() {
    if (N <= 0) return;
    // N is added before the modulo because a negative left side would give a negative remainder:
    // with N = 3, index 0 gives (0 + 2) % 3 = 2.
    selectionIndex = selectionIndex < 0 ? 0 : (selectionIndex + N - 1) % N;
    Refresh();
}

void TestABDataChangeUI::Apply() {
    if (selectionIndex >= 0 && selectionIndex < N && ab)
        ab->ForceSetValue(keep.displayDefinitions[static_cast<std::size_t>(selectionIndex)].value);
}

} // namespace TobrinSDK
