// Light: the scene's key light. The renderer lights with one directional light (the
// brightest enabled one), shining along the object's +Z, with a soft wrap-around diffuse
// term and a gentle specular highlight; the scene's ambient colour (RenderSettings) lifts
// what the light does not reach. Spot and point lights are kept as data and not drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
    PP_COMPONENT(Light, Component)

    LightType lightType = LightType::Directional; // `type` names the component's reflected type
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.55f; // 0: shadows invisible, 1: only ambient in full shadow

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Light>& t);
};

} // namespace engine
