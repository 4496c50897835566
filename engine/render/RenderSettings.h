// The scene's lighting settings, read and set through the current world: the ambient sky
// colour (what lights the sides the key light does not reach) and the colours of the sky
// gradient that cameras with the Skybox clear draw behind everything. Changes apply from
// the next rendered frame. A SceneLighting component in a scene file sets them on load; a
// scene without one starts from the defaults.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

struct RenderSettingsState {
    Color ambientSkyColor{0.40f, 0.39f, 0.38f, 1.0f};
    Color skyTopColor{0.988f, 0.914f, 0.824f, 1.0f};    // #FCE9D2
    Color skyBottomColor{0.965f, 0.788f, 0.604f, 1.0f}; // #F6C99A
};

class RenderSettings {
public:
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(const Color& color);
    static Color skyTopColor();
    static void SetSkyTopColor(const Color& color);
    static Color skyBottomColor();
    static void SetSkyBottomColor(const Color& color);
};

// Authored lighting of a scene: applied to RenderSettings when the object wakes.
class SceneLighting final : public Component {
    PP_COMPONENT(SceneLighting, Component)

    Color ambientSkyColor = RenderSettingsState{}.ambientSkyColor;
    Color skyTopColor = RenderSettingsState{}.skyTopColor;
    Color skyBottomColor = RenderSettingsState{}.skyBottomColor;

    void Awake() override;

    static void Reflect(TypeBuilder<SceneLighting>& t);
};

} // namespace engine
