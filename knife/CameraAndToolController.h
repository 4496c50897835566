// CameraAndToolController: the knife on the fruit. For a screen point it casts a ray (with a
// sphere sweep as the fallback) against the fruit's editable layer, puts the knife's target
// pose on the surface, hands the hit to the skin deformer and tells it to let go when the
// finger misses or lifts. The visible knife trails the target with smoothing, and the camera
// rig eases between its neutral, positive (blade on top) and negative (blade underneath)
// poses. Off the fruit the knife floats in front of the camera under the last screen point.
//
// The pointer (LaggingEdgePointerController) drives the knife steps in its Update; the
// smoothing runs in LateUpdate, so the visuals follow the target set in the same frame.
#pragma once

#include "knife/KnifeOutOfAreaMode.h"
#include "peeling/VertexOpMode.h"

#include "drav/HardData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace engine {
class Animator;
class Camera;
} // namespace engine

class CameraAndToolController : public engine::Component {
    PP_COMPONENT(CameraAndToolController, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Ref<engine::Camera> cam; // for every ray and screen-to-world conversion
    // The knife model's animator ("hover1", "hover2"); the created model's own when unset.
    engine::Ref<engine::Animator> hoverAnim;
    engine::Ref<engine::Transform> createRoot;  // parent of the knife model
    engine::Ref<engine::Transform> targetTrans; // the knife's target pose
    engine::Ref<engine::Transform> visualTrans; // the visible knife, trailing the target
    float perFrameLerpRate_position = 5.0f; // per second
    float perFrameLerpRate_rotation = 2.0f; // per second
    float sphereRad = 0.1f;                 // radius of the fallback sweep, world units
    engine::Ref<engine::Transform> camTrans; // the camera rig
    engine::Vector3 posTarget{0.0f};         // the rig's target local position
    engine::Quaternion rotTarget{1.0f, 0.0f, 0.0f, 0.0f}; // the rig's target local rotation
    engine::Ref<engine::Transform> camTrans_Initial, camTrans_Neutral, camTrans_Positive, camTrans_Negative;
    float posLerpRate = 1.0f; // per second
    float locLerpRate = 1.0f; // per second
    float rateMultiplier = 1.0f; // multiplies both rig rates
    engine::Ref<engine::GameObject> toolPrefab; // the knife model template

    // -- State ---------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> toolObject; // the knife model made from toolPrefab
    engine::Vector2 savedMousePos{0.0f};        // last screen point, pixels
    bool lastUpdateWasAMiss = true;
    engine::Vector3 lastHitPoint{0.0f};         // world

    static constexpr float RAY_LENGTH = 100.0f;
    static constexpr float FLOAT_DISTANCE = 2.75f; // in front of the camera, off the fruit
    static constexpr float INITIAL_RATE_MULTIPLIER = 10000.0f;
    static constexpr float DEBUG_RAY_SECONDS = 1.0f;
    static constexpr float MIN_STROKE_FOR_ROLL = 0.005f; // world units; a moving finger goes farther in a frame
    static constexpr float STAND_DOWN_DISTANCE = 3.0f; // the knife's exit to the right, world units
    static constexpr float STAND_DOWN_DURATION = 0.6f;

    // Set when the class is first used; nothing reads it.
    static inline bool firstLoad = true;

    // The player's haptics switch ("HAPTIC_ACTIVE", true, owned by GameSettings).
    static DRAV::HardData<bool>& VibrationStatus();

    KnifeOutOfAreaMode knifeABMode() const { return KnifeOutOfAreaMode::LastPosition; }

    // -- Knife steps -----------------------------------------------------------------------------
    // One step for a screen point (pixels) while a finger is down.
    void KnifeMoveUpdate(engine::Vector2 mousePos);
    // One step while no finger is down over the touch area.
    void NoKnifeUpdate();
    // The fruit under the ray: SPHERE for a direct hit, TUNNEL for a hit of the sweep.
    bool GetRayCastResult(const engine::Ray& ray, engine::RaycastHit& rch, VertexOpMode& opMode) const;
    void KnifePosUpdate(const engine::RaycastHit& hit);
    void KnifeFailedToHitUpdate(engine::Vector2 mousePos);
    // "hover1" = not didHit, "hover2" = false.
    void UpdateToolVisual(bool didHit);
    // Turns the target to face the camera.
    void SetFailRot();

    // -- Camera rig ------------------------------------------------------------------------------
    // Aims the rig by a blend in -1..1: toward the positive pose above 0, the negative below.
    void SetNewTargets(float fraction, float rateMult);
    // Aims the rig at a transform's local position and rotation.
    void SetNewTargets(const engine::Transform* targetTrans, float rateMult);
    // The neutral pose, reached three times faster.
    void InitialInputCamSetup();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Tests only: the haptics setting is made again on its next read.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<CameraAndToolController>& t);

private:
    void CreateToolObject();
    // The target floating in front of the camera under a screen point, facing the camera.
    void FloatInFrontOfCamera(engine::Vector2 screenPoint);
    void SmoothVisual(float dt);
    void SmoothRig(float dt);
    // The peel is over: the rig is left where it is for the level's camera moves and the knife
    // slides off to the right.
    void StandDown();

    bool stoodDown_ = false;
    engine::Vector3 rollUp_{0.0f, 1.0f, 0.0f}; // the up the knife turns with on a hit
};
