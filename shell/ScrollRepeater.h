// ScrollRepeater: scrolls an object at a constant velocity and wraps it back after a fixed
// distance, for endless backdrops.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

class ScrollRepeater : public engine::Component {
    PP_COMPONENT(ScrollRepeater, engine::Component)

    engine::Vector3 scrollVelocity{-1.0f, 0.0f, 0.0f}; // world units per second
    float repeatLength = 100.0f;                       // world units
    engine::Ref<engine::Transform> scrollTarget;       // the object moved
    engine::Vector3 displacement{0.0f};                // current offset from the start
    engine::Vector3 initialPosition{0.0f};             // the target's world position at start

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ScrollRepeater>& t);
};
