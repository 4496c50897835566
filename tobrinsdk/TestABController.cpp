// The A/B test panel.
#include "tobrinsdk/TestABController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tobrinsdk/TestABDataChangeUI.h"

namespace TobrinSDK {

// Builds the panel's rows from a template and hands the result back to the opener. Init stores the
// callback, replaces the old rows and hooks the apply button; Apply lets each loaded row force its
// value, hides the panel and runs the callback.
PP_DEFINE_TYPE_NAMED(TestABController, "TobrinSDK.TestABController")

void TestABController::Reflect(engine::TypeBuilder<TestABController>& t) {
    t.Field<&TestABController::root>("root")
        .Field<&TestABController::moduleTemplate>("moduleTemplate")
        .Field<&TestABController::spawnRoot>("spawnRoot")
        .Field<&TestABController::applyButton>("applyButton");
}

void TestABController::ClearRows() {
    for (const engine::Ref<TestABDataChangeUI>& row : modules)
        if (row) engine::Destroy(row->gameObject());
    modules.clear();
}

void TestABController::Init(std::function<void()> onApply, const std::vector<ABKeep>& keeps) {
    onTestApply = std::move(onApply);
    if (root) root->SetActive(true);
    ClearRows();
    float top = 0.0f;
    for (const ABKeep& entry : keeps) {
        if (!moduleTemplate || !spawnRoot) break;
        engine::GameObject* copy = engine::Instantiate(moduleTemplate.get(), spawnRoot.get());
        copy->transform()->SetLocalScale(engine::Vector3(1.0f));
        auto* row = copy->GetComponent<TestABDataChangeUI>();
        if (!row) {
            engine::Destroy(copy);
            continue;
        }
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            // Rows go down by negative y. With two rows 100 high, the first sits at 0 and the
            // second at -124, the height plus ROW_GAP. A row without a RectTransform adds nothing
            // to the offset.
            rect->SetAnchoredPosition({rect->anchoredPosition().x, -top});
            top += rect->rect().height + ROW_GAP;
        }
        row->Load(entry);
        modules.emplace_back(row);
    }
    if (applyButton) {
        // Replaces the listener of an earlier opening, so one click applies once.
        applyButton->onClick.UnsubscribeAll(this);
        applyButton->onClick.Subscribe(this, &TestABController::Apply);
    }
    // With nothing to choose, the callback runs inside Init, before it returns to the opener.
    if (modules.empty()) {
        if (root) root->SetActive(false);
        Apply();
    }
}

void TestABController::Apply() {
    for (const engine::Ref<TestABDataChangeUI>& row : modules)
        if (row && row->loaded) row->Apply();
    if (root) root->SetActive(false);
    // The callback is emptied before it runs, so a second Apply does not repeat it and a callback
    // that calls Init again keeps its new one.
    if (auto done = std::exchange(onTestApply, {})) done();
}

bool TestABController::isOpen() const { return root && root->activeSelf(); }

} // namespace TobrinSDK
