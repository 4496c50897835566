// Floating markers and texts of the peel length readout: timed and immediate return to the
// pool, and the flight of a marker to the best-length display.
#include "peeling/PeelFloatTextController.h"

#include "drav/Centralizer.h"
#include "drav/Pool.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/tween/Ease.h"

PP_DEFINE_TYPE(PeelFloatTextController)

void PeelFloatTextController::Reflect(engine::TypeBuilder<PeelFloatTextController>& t) {
    t.Field<&PeelFloatTextController::text>("text")
        .Field<&PeelFloatTextController::lifeTime>("lifeTime")
        .Field<&PeelFloatTextController::flyDelay>("flyDelay");
}

void PeelFloatTextController::Init() {
    flyTarget_ = nullptr; // a marker back from the pool starts without a flight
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

float PeelFloatTextController::FlightFraction(float seconds) const {
    const float span = lifeTime - flyDelay;
    if (span <= 0.0f) return seconds >= lifeTime ? 1.0f : 0.0f;
    // Ease-in: it leaves its place gently and is quick by the time it reaches the display.
    return engine::EvaluateEase(engine::Ease::InQuad, engine::Clamp01((seconds - flyDelay) / span));
}

void PeelFloatTextController::FlyTo(engine::Ref<engine::Transform> to) {
    flyTarget_ = to;
    flyFrom_ = transform()->position();
    flyStart_ = engine::Time::time();
}

void PeelFloatTextController::Update() {
    const engine::Transform* to = flyTarget_.get();
    if (!to) return; // no flight, or the display is gone: the marker fades where it is
    const float fraction = FlightFraction(engine::Time::time() - flyStart_);
    transform()->SetPosition(engine::Lerp(flyFrom_, to->position(), fraction));
    if (fraction >= 1.0f) flyTarget_ = nullptr;
}
