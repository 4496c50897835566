/*
 * Forwards the static settings to the state held by the current world's RenderSystem, and lets a
 * scene component replace that state as a whole when it wakes.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Looked up on each call, so the accessors follow a change of current world.
RenderSettingsState& Current() { return World::Current().GetService<RenderSystem>().settings(); }
} // namespace

Color RenderSettings::ambientSkyColor() { return Current().ambientSkyColor; }
void RenderSettings::SetAmbientSkyColor(const Color& color) { Current().ambientSkyColor = color; }
Color RenderSettings::skyTopColor() { return Current().skyTopColor; }
void RenderSettings::SetSkyTopColor(const Color& color) { Current().skyTopColor = color; }
Color RenderSettings::skyBottomColor() { return Current().skyBottomColor; }
void RenderSettings::SetSkyBottomColor(const Color& color) { Current().skyBottomColor = color; }

PP_DEFINE_TYPE(SceneLighting)

void SceneLighting::Reflect(TypeBuilder<SceneLighting>& t) {
    t.Field<&SceneLighting::ambientSkyColor>("ambientSkyColor")
        .Field<&SceneLighting::skyTopColor>("skyTopColor")
        .Field<&SceneLighting::skyBottomColor>("skyBottomColor");
}

void SceneLighting::Awake() {
    // Uses the object's own world, not the current one. ApplySceneLighting also notes the scene,
    // which keeps the scene-loaded handler from resetting these colours.
    gameObject()->world().GetService<RenderSystem>().ApplySceneLighting({ambientSkyColor, skyTopColor, skyBottomColor});
}

} // namespace engine
