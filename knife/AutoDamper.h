// AutoDamper: bleeds speed off the physics bodies inside a trigger volume, a share each
// physics step, so that what falls in settles.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class OverlapDetection;

class AutoDamper : public engine::Component {
    PP_COMPONENT(AutoDamper, engine::Component)

    // The volume whose overlapping colliders are damped; the one on this object when unset.
    engine::Ref<OverlapDetection> ovDetect;
    float retainRate = 0.65f; // share of the speed kept per physics step
    bool shouldDamp = true;
    bool shouldDampRotation = false;

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<AutoDamper>& t);
};
