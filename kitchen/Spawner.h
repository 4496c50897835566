// Spawner: makes one object from its template when it starts, at the world origin with no
// rotation, beside itself (a child of its own parent).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Spawner : public engine::Component {
    PP_COMPONENT(Spawner, engine::Component)

    engine::Ref<engine::GameObject> prefab; // authored template

    void Start() override;

    static void Reflect(engine::TypeBuilder<Spawner>& t);
};
