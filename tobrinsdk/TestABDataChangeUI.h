// TestABDataChangeUI: one row of the A/B test panel. It shows a setting's key and the value
// chosen for it (the definition's label, or its value when it has none; "server was silent"
// before a choice) and steps through the setting's predefined values with its two buttons;
// Apply forces the chosen value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/ABKeep.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace TobrinSDK {

class TestABDataChangeUI final : public engine::Component {
    PP_COMPONENT(TestABDataChangeUI, engine::Component)

    static constexpr std::string_view SILENT = "server was silent";

    engine::Ref<engine::Text> typeTitleText;
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::Button> nextValueButton;
    engine::Ref<engine::Button> prevValueButton;
    bool loaded = false;

    void Load(const ABKeep& entry);
    void Next();
    void Previous();
    // Forces the chosen value; nothing without a choice.
    void Apply();

    std::int32_t selection() const { return selectionIndex; }
    std::string DisplayText() const;

    static void Reflect(engine::TypeBuilder<TestABDataChangeUI>& t);

private:
    void Refresh();

    ABKeep keep;
    std::int32_t selectionIndex = -1;
    std::int32_t N = 0;
    std::shared_ptr<HardAB> ab;
};

} // namespace TobrinSDK
