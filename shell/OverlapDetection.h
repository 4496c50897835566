// OverlapDetection: keeps the list of colliders inside a trigger volume. It sits on the
// volume's object, whose physics body it makes kinematic so that only the scene moves it.
// A collider is listed once per entry, so one that enters twice without leaving needs two
// exits to go.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Collider;
}

class OverlapDetection : public engine::Component {
    PP_COMPONENT(OverlapDetection, engine::Component)

    // Colliders inside, in order of entry (weak: a collider destroyed inside reads null).
    std::vector<engine::Ref<engine::Collider>> items;

    bool IsOverLapping() const { return !items.empty(); }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
