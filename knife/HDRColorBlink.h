// HDRColorBlink: makes the emission colour of a set of renderers pulse between two colours
// (channels may exceed 1), a triangle wave of one period: highColor at the start of each
// period, lowColor at its middle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Renderer;
}

class HDRColorBlink : public engine::Component {
    PP_COMPONENT(HDRColorBlink, engine::Component)

    std::vector<engine::Ref<engine::Renderer>> renderers;
    engine::Color highColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lowColor{0.0f, 0.0f, 0.0f, 1.0f};
    float period = 2.0f; // seconds

    // The colour at a game time: the blend from highColor to lowColor by the wave's height.
    engine::Color ColorAt(double time) const;

    void Update() override;

    static void Reflect(engine::TypeBuilder<HDRColorBlink>& t);
};
