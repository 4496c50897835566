// A dropped slice's fall and landing.
#include "kitchen/SlicedPart.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

// Init tweens the slice down and hands over to Land, which fixes it to the slot and reports back.
// The slot and the slice are held as references during the fall, and if either is gone at the end,
// neither Land nor the callback runs.
PP_DEFINE_TYPE(SlicedPart)

void SlicedPart::Reflect(engine::TypeBuilder<SlicedPart>&) {}

void SlicedPart::Init(float thickness, const PlateZone::Point& targetPoint, float timeOfFall,
                      const engine::Vector3& localEulers, bool incline,
                      std::function<void()> OnLanded) {
    engine::Transform* slotTransform = targetPoint.point();
    if (!slotTransform) return;
    engine::Ref<engine::Transform> slot(slotTransform);
    engine::Ref<SlicedPart> self(this);
    engine::Tween::MoveY(transform(), slotTransform->position().y + thickness * 0.5f, timeOfFall)
        .OnComplete([self, slot, thickness, localEulers, incline, landed = std::move(OnLanded)] {
            if (self && slot) self->Land(slot.get(), thickness, localEulers, incline, landed);
        });
}

void SlicedPart::Land(engine::Transform* slot, float thickness, const engine::Vector3& localEulers,
                      bool incline, const std::function<void()>& OnLanded) {
    engine::Transform* t = transform();
    // The fall changed only the height, so this also brings x and z onto the slot.
    t->SetPosition(slot->position() + engine::vec3::up * (thickness * 0.5f));
    t->SetParent(slot, true);
    // Set after parenting, so the angles are relative to the slot, and before the tilt, which it
    // would otherwise overwrite.
    if (localEulers != engine::vec3::zero) t->SetLocalEulerAngles(localEulers);
    if (incline) t->Rotate(slot->forward(), INCLINE_DEGREES, engine::Space::World);
    if (OnLanded) OnLanded();
}
