// Damping of the bodies inside a trigger volume.
#include "knife/AutoDamper.h"

#include "shell/OverlapDetection.h"

#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// Each physics step walks the colliders listed by OverlapDetection and scales their bodies'
// velocity by retainRate, so speed falls by a constant ratio: at 0.65, 10 becomes 6.5, then about
// 4.2.
PP_DEFINE_TYPE(AutoDamper)

void AutoDamper::Reflect(engine::TypeBuilder<AutoDamper>& t) {
    t.Field<&AutoDamper::ovDetect>("ovDetect")
        .Field<&AutoDamper::retainRate>("retainRate")
        .Field<&AutoDamper::shouldDamp>("shouldDamp")
        .Field<&AutoDamper::shouldDampRotation>("shouldDampRotation");
}

void AutoDamper::Start() {
    if (!ovDetect) ovDetect = GetComponent<OverlapDetection>();
}

void AutoDamper::FixedUpdate() {
    if (!shouldDamp || !ovDetect) return;
    for (const engine::Ref<engine::Collider>& item : ovDetect->items) {
        // The list goes by collider, not by body: a body with two listed colliders is scaled twice
        // a step, keeping about 0.42.
        engine::Rigidbody* body = item ? item->attachedRigidbody() : nullptr;
        if (!body) continue;
        body->SetVelocity(body->velocity() * retainRate);
        if (shouldDampRotation) body->SetAngularVelocity(body->angularVelocity() * retainRate);
    }
}
