// CamController: moves and turns the camera it sits on, in world space, with tweens (the
// level scripts' camera moves).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

#include <functional>

class CamController : public engine::Component {
    PP_COMPONENT(CamController, engine::Component)

    // Moves to `targetPos` with `movement_LTT` and turns to the Euler angles of `targetRot`
    // with `rotation_LTT`, both over `duration` seconds; `OnComplete` (optional) runs when the
    // turn ends.
    void CamTransition(const engine::Vector3& targetPos, const engine::Quaternion& targetRot,
                       float duration, engine::Ease movement_LTT, engine::Ease rotation_LTT,
                       std::function<void()> OnComplete = {});
    // Turns only, linearly, without a callback.
    void SetRotation(const engine::Quaternion& targetRotation, float duration);
};
