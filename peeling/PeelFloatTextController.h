// PeelFloatTextController: the component on each floating "+1" marker and flying length text
// of the peel length readout. It returns its pooled object to the pool after its lifetime, or
// at once when asked. A marker may also fly: it rises where it appeared for `flyDelay`, then
// speeds toward a target and reaches it as its lifetime ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

class PeelFloatTextController : public engine::Component {
    PP_COMPONENT(PeelFloatTextController, engine::Component)

    engine::Ref<engine::Text> text;
    float lifeTime = 2.0f; // seconds of game time
    float flyDelay = 0.3f; // seconds spent rising in place before a flight (FlyTo)

    // Schedules the return to the pool after `lifeTime`; dropped if this component goes
    // first, and skipped if the object is inactive by then (already back in the pool).
    void Init();
    // Returns the object to the pool now.
    void DestroyNow();
    // Flies the object from where it is now to `to`'s world position (followed while it moves),
    // easing in after `flyDelay`, to arrive at the end of `lifeTime`. Call after Init and the
    // placement; the flight stops when the object goes back to the pool.
    void FlyTo(engine::Ref<engine::Transform> to);
    void Update() override;
    // The share of the way covered `seconds` after FlyTo: 0 until flyDelay, 1 from lifeTime.
    float FlightFraction(float seconds) const;

    static void Reflect(engine::TypeBuilder<PeelFloatTextController>& t);

private:
    // The flight is driven by Update rather than a routine: a routine's frame per marker was
    // an allocation in every frame that released one.
    engine::Ref<engine::Transform> flyTarget_;
    engine::Vector3 flyFrom_{0.0f};
    float flyStart_ = 0.0f;
};
