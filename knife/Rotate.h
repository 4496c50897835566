// Rotate: spins its own object about its local axes at a fixed rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class Rotate : public engine::Component {
    PP_COMPONENT(Rotate, engine::Component)

    engine::Vector3 angles{0.0f}; // degrees per second about local x, y, z

    void Update() override;

    static void Reflect(engine::TypeBuilder<Rotate>& t);
};
