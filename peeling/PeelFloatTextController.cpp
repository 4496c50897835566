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
    engine::Ref<engine::GameObject> object = gameObject();
    DRAV::Centralizer::Add_DelayedMonoAct(
        this,
        [object] {
            // An inactive object is back in the pool already (returned early by DestroyNow).
            if (object && object->activeSelf()) DRAV::Pool::Destroy(object.get(), false);
        },
        lifeTime, false);
}

void PeelFloatTextController::DestroyNow() {
    DRAV::Pool::Destroy(gameObject(), false);
}
