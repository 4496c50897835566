// ChanceKeeper: authored weights of object templates, and the pseudo-random picker built from
// them. Asset files cannot refer to templates, so the keeper is a component that a scene
// authors (one object may hold it and nothing else).
#pragma once

#include "drav/PseudoChancedList.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace DRAV {

struct ElementChance {
    engine::Ref<engine::GameObject> element; // an object template
    float chance = 1.0f;

    static void Reflect(engine::TypeBuilder<ElementChance>& t);
};

class ChanceKeeper final : public engine::Component {
    PP_COMPONENT(ChanceKeeper, engine::Component)

    std::int32_t pseudoSize = 10;
    float pseudoStrength = 10.0f;
    std::vector<ElementChance> options;
    PseudoChancedList<engine::Ref<engine::GameObject>> clist;

    static void Reflect(engine::TypeBuilder<ChanceKeeper>& t);

    // Builds `clist`: Refresh(pseudoSize, pseudoStrength), every option in order, Normalize.
    void Init();
    // A template picked by `clist`; none, with "Chance Manager not initialized...", before Init.
    engine::Ref<engine::GameObject> Roll();

private:
    bool initialised = false;
};

} // namespace DRAV
