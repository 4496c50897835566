// SpinController: spins its own object about its local axes at a fixed rate (by default one
// degree per second about local y).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SpinController : public engine::Component {
    PP_COMPONENT(SpinController, engine::Component)

    engine::Vector3 spinRate{0.0f, 1.0f, 0.0f}; // degrees per second about local x, y, z

    void Update() override;

    static void Reflect(engine::TypeBuilder<SpinController>& t);
};
