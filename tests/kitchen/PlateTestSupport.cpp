/*
 * Builds the scene that the plate tests share and scripts its touch. The constructor makes the
 * game manager, the input handler and a plate without zones. Each AddZone call then hangs a
 * produce and a zone under that plate and appends the zone to its list, which tests do before
 * Plate::Init lays out the slots. Press and Release only queue pointer events, so a Step has to
 * follow before the touch changes.
 */
#include "PlateTestSupport.h"

#include <fmt/format.h>

namespace kitchentest {

PlateTest::PlateTest() {
    // The game first: its boot frame hands over to the level's scene, replacing what is there.
    game = MakeGame(1, 200);
    world.CreateGameObject("Input")->AddComponent<InputHandler>();
    engine::GameObject* plateObject = world.CreateGameObject("Plate");
    plateObject->SetLayer(PLATE_LAYER);
    plateObject->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 0.05f, 4.0f});
    plate = AddAuthored<Plate>(plateObject, [&](Plate& p) {
        p.angularSpeed = 0.0f;
        p.zoneGlow_Mat = glow;
    });
}

PlateZone* PlateTest::AddZone(float zoneRadius, float sliceRadius, int partCount,
                              const std::function<void(PlateZone&)>& author) {
    engine::Transform* plateTransform = plate->transform();
    const int index = static_cast<int>(plate->plateZones.size());
    engine::GameObject* produceObject =
        engine::GameObject::Create(fmt::format("Produce {}", index), plateTransform);
    produceObject->transform()->SetLocalPosition({0.0f, HANG, 0.0f});
    std::vector<engine::Ref<engine::GameObject>> parts;
    for (int i = 0; i < partCount; ++i) {
        engine::GameObject* part =
            engine::GameObject::Create(fmt::format("Part {}", i), produceObject->transform());
        // Part 0 sits exactly at the produce's centre, so the first slice falls straight below the
        // produce.
        part->transform()->SetLocalPosition({0.02f * static_cast<float>(i), 0.0f, 0.0f});
        parts.emplace_back(part);
    }
    auto* produce = AddAuthored<Sliceable>(produceObject, [&](Sliceable& s) {
        s.parts = parts;
        s.sliceRadius = sliceRadius;
        s.sliceThickness = 0.04f;
        s.dropInterval = 0.05f;
        s.plateLayer = 1u << PLATE_LAYER;
    });
    engine::GameObject* zoneObject =
        engine::GameObject::Create(fmt::format("Zone {}", index), plateTransform);
    auto* outline = zoneObject->AddComponent<engine::MeshRenderer>();
    auto* zone = AddAuthored<PlateZone>(zoneObject, [&](PlateZone& z) {
        z.zoneRadius = zoneRadius;
        z.levelHeight = 0.05f;
        z.sliceable = produce;
        z.meshRenderer = outline;
        z.fruit_Sprite.pixelsPerUnit = static_cast<float>(index + 1);
        // Runs last, so a test can override any of the defaults above.
        if (author) author(z);
    });
    plate->plateZones.emplace_back(zone);
    return zone;
}

void PlateTest::Press() {
    // Half a frame ahead, so the event falls inside the next frame and not on the edge between
    // two.
    script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5,
                                           engine::InputEventType::PointerDown, {10, 10}));
}

void PlateTest::Release() {
    script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5,
                                           engine::InputEventType::PointerUp, {10, 10}));
}

bool PlateTest::StepUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / FRAME); ++frame) {
        if (done()) return true;
        Step();
    }
    // Looks once more, since the last step may have made the condition true.
    return done();
}

} // namespace kitchentest
