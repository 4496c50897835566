// The emission pulse.
#include "knife/HDRColorBlink.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

PP_DEFINE_TYPE(HDRColorBlink)

void HDRColorBlink::Reflect(engine::TypeBuilder<HDRColorBlink>& t) {
    t.Field<&HDRColorBlink::renderers>("renderers")
        .Field<&HDRColorBlink::highColor>("highColor")
        .Field<&HDRColorBlink::lowColor>("lowColor")
        .Field<&HDRColorBlink::period>("period");
}

// The phase is the fraction of the current period, taken in double so that it stays fine after a
// long run. With period 2, time 2.5 gives phase 0.25 and weight 0.5, halfway between the colours;
// time 3 gives phase 0.5 and weight 1, lowColor. The period must not be zero, as time is divided
// by it.
engine::Color HDRColorBlink::ColorAt(double time) const {
    const double q = time / static_cast<double>(period);
    const float phase = static_cast<float>(q - std::trunc(q));
    const float w = phase < 0.5f ? 2.0f * phase : 2.0f * (1.0f - phase);
    return engine::LerpUnclamped(highColor, lowColor, w);
}

void HDRColorBlink::Update() {
    // Computed once from the shared game clock, so all the renderers pulse in step.
    const engine::Color c = ColorAt(engine::Time::timeAsDouble());
    for (const engine::Ref<engine::Renderer>& r : renderers)
        if (r)
            if (const auto material = r->material()) material->SetColor("_EmissionColor", c);
}
