// Camera moves by tween.
#include "kitchen/CamController.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tween.h"

// Moves and turns the camera with two separate tweens, one for position and one for rotation, so
// that each has its own easing. The target quaternion is converted to Euler angles, which the
// rotation tween takes.
PP_DEFINE_TYPE(CamController)

void CamController::CamTransition(const engine::Vector3& targetPos,
                                  const engine::Quaternion& targetRot, float duration,
                                  engine::Ease movement_LTT, engine::Ease rotation_LTT,
                                  std::function<void()> OnComplete) {
    engine::Tween::Move(transform(), targetPos, duration).SetEase(movement_LTT);
    engine::TweenHandle turn =
        engine::Tween::Rotate(transform(), engine::EulerAngles(targetRot), duration)
            .SetEase(rotation_LTT);
    // Only the turn carries the callback; the move has the same duration.
    if (OnComplete) turn.OnComplete(std::move(OnComplete));
}

void CamController::SetRotation(const engine::Quaternion& targetRotation, float duration) {
    engine::Tween::Rotate(transform(), engine::EulerAngles(targetRotation), duration);
}
