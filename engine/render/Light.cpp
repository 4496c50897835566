/*
 * Describes the light's fields to the type system by name, and has the light known to its world's
 * RenderSystem only while enabled: OnDisable withdraws the same pointer that OnEnable registered.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

PP_DEFINE_TYPE(Light)

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field<&Light::lightType>("lightType")
        .Field<&Light::color>("color")
        .Field<&Light::intensity>("intensity")
        .Field<&Light::shadows>("shadows")
        .Field<&Light::shadowStrength>("shadowStrength");
}

void Light::OnEnable() { gameObject()->world().GetService<RenderSystem>().Register(this); }
void Light::OnDisable() { gameObject()->world().GetService<RenderSystem>().Unregister(this); }

} // namespace engine
