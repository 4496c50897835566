// MapPanController: pans a target over the ground plane with the drag reporter's per-frame
// movement, with inertia (the velocity decays toward zero by frame time x 10 each frame), a
// top speed and bounds on the target's local x and z (each +-positionRange).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

class DragReporter;

class MapPanController final : public engine::Component {
    PP_COMPONENT(MapPanController, engine::Component)

    engine::Ref<DragReporter> dragReporter;
    engine::Ref<engine::Transform> dragTarget;
    float dragMult = 0.001f;
    engine::Vector2 positionRange{0.0f};
    float maxSpeed = 0.0f; // local units per frame
    float dampRate = 10.0f; // authored; the decay uses the fixed rate 10
    engine::Vector2 resMult{1.0f};
    engine::Vector2 velocity{0.0f};

    static void Reflect(engine::TypeBuilder<MapPanController>& t);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void onDrag(engine::Vector2 dragAmount);
    // Moves the target over the point below `tr` (keeping its height), within the bounds.
    void Focus(const engine::Transform* tr);

private:
    void Clamp();
    engine::Subscription subscription_;
};
