// A plate assembled as the level scenes author it: a flat collider on the plate's layer, zones
// as its children, and above each zone its own produce hanging as a child of the plate, made
// of a few parts. The touch is scripted through pointer events.
#pragma once

#include "KitchenTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "kitchen/InputHandler.h"
#include "kitchen/Plate.h"
#include "kitchen/PlateZone.h"
#include "kitchen/Sliceable.h"

#include <functional>
#include <memory>

namespace kitchentest {

class PlateTest : public KitchenTest {
protected:
    static constexpr int PLATE_LAYER = 9;
    static constexpr float HANG = 2.0f; // produce height above the plate

    // The game manager, the input handler and an empty plate, turning at 0.
    PlateTest();

    // A zone of `zoneRadius` whose produce has `partCount` parts of `sliceRadius`; `author`
    // may change the zone's fields (fan layout, height) before it wakes.
    PlateZone* AddZone(float zoneRadius, float sliceRadius, int partCount = 3,
                       const std::function<void(PlateZone&)>& author = {});

    void Press();
    void Release();
    // Steps frames until `done` holds, at most `seconds` of game time; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0);

    GameManager* game = nullptr; // at level 1 with 200 coins
    Plate* plate = nullptr;
    std::shared_ptr<engine::Material> glow = std::make_shared<engine::Material>();
};

} // namespace kitchentest
