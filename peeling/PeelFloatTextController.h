// PeelFloatTextController: the component on each floating "+1" marker and flying length text
// of the peel length readout. It returns its pooled object to the pool after its lifetime, or
// at once when asked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PeelFloatTextController : public engine::Component {
    PP_COMPONENT(PeelFloatTextController, engine::Component)

    engine::Ref<engine::Text> text;
    float lifeTime = 2.0f; // seconds of game time

    // Schedules the return to the pool after `lifeTime`; dropped if this component goes
    // first, and skipped if the object is inactive by then (already back in the pool).
    void Init();
    // Returns the object to the pool now.
    void DestroyNow();

    static void Reflect(engine::TypeBuilder<PeelFloatTextController>& t);
};
