// SlicedPart: added to a slice when it is dropped onto a plate zone; it carries the slice's
// fall onto its slot and its settling there. The fall moves the world height alone, so the
// slice falls straight down while the plate turns its slot under it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "kitchen/PlateZone.h"

#include <functional>

class SlicedPart : public engine::Component {
    PP_COMPONENT(SlicedPart, engine::Component)

    static constexpr float INCLINE_DEGREES = 10.0f;

    // Starts the fall: the world height goes linearly, over `timeOfFall` seconds, to half a
    // `thickness` above the slot of `targetPoint`. On landing the slice sits on the slot (its
    // child from then on), turned to `localEulers` unless they are all zero, tilted about the
    // slot's forward direction when `incline`; then `OnLanded` is called.
    void Init(float thickness, const PlateZone::Point& targetPoint, float timeOfFall,
              const engine::Vector3& localEulers, bool incline, std::function<void()> OnLanded);

    static void Reflect(engine::TypeBuilder<SlicedPart>& t);

private:
    void Land(engine::Transform* slot, float thickness, const engine::Vector3& localEulers,
              bool incline, const std::function<void()>& OnLanded);
};
