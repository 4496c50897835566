// TestABController: the A/B test panel of QA builds. Init shows one row per setting (made
// from moduleTemplate under spawnRoot, stacked down from its top); the apply button forces
// every row's chosen value, closes the panel and tells the opener once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/ABKeep.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace TobrinSDK {

class TestABDataChangeUI;

class TestABController final : public engine::Component {
    PP_COMPONENT(TestABController, engine::Component)

    static constexpr float ROW_GAP = 24.0f; // canvas units between rows

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> moduleTemplate;
    engine::Ref<engine::Transform> spawnRoot;
    engine::Ref<engine::Button> applyButton;
    std::vector<engine::Ref<TestABDataChangeUI>> modules;

    // Opens the panel with a row per entry (the rows of an earlier opening are replaced).
    // Without rows the panel closes and applies at once.
    void Init(std::function<void()> onTestApply, const std::vector<ABKeep>& keeps);
    void Apply();
    bool isOpen() const;

    static void Reflect(engine::TypeBuilder<TestABController>& t);

private:
    void ClearRows();

    std::function<void()> onTestApply;
};

} // namespace TobrinSDK
