// Floating markers and texts of the peel length readout: timed and immediate return to the pool.
#include "peeling/PeelFloatTextController.h"

#include "drav/Centralizer.h"
#include "drav/Pool.h"
#include "engine/core/FieldCodec.h"

PP_DEFINE_TYPE(PeelFloatTextController)

void PeelFloatTextController::Reflect(engine::TypeBuilder<PeelFloatTextController>& t) {
    t.Field<&PeelFloatTextController::text>("text").Field<&PeelFloatTextController::lifeTime>(
        "lifeTime");
}

void PeelFloatTextController::Init() {
    // The action is tied to this component, so `this` is alive whenever it runs; a pointer
    // capture also fits the action's own storage (a marker's release allocates nothing).
    DRAV::Centralizer::Add_DelayedMonoAct(
        this,
        [this] {
            // An inactive object is back in the pool already (returned early by DestroyNow).
            if (gameObject()->activeSelf()) DRAV::Pool::Destroy(gameObject(), false);
        },
        lifeTime, false);
}

void PeelFloatTextController::DestroyNow() {
    DRAV::Pool::Destroy(gameObject(), false);
}
