// The knife on the fruit and the camera rig.
#include "knife/CameraAndToolController.h"

#include "knife/PeelGameManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "shell/GameSettings.h"
#include "shell/GameSound.h"
#include "shell/MainGameManager.h"

#include "drav/Pool.h"
#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/tween/Tween.h"

// Turns pointer positions into knife poses on the fruit and eases the visible knife and the camera
// rig toward them. KnifeMoveUpdate and NoKnifeUpdate set the targets (targetTrans, and on a hit
// posTarget and rotTarget); LateUpdate then brings visualTrans and camTrans part of the way there
// each frame. lastHitPoint and lastUpdateWasAMiss carry one knife step into the next, for the
// blade's roll and the scrape sound. Once the peel stage is complete the easing stops and the
// knife slides out of view.
PP_DEFINE_TYPE(CameraAndToolController)

void CameraAndToolController::Reflect(engine::TypeBuilder<CameraAndToolController>& t) {
    t.Field<&CameraAndToolController::cam>("cam")
        .Field<&CameraAndToolController::hoverAnim>("hoverAnim")
        .Field<&CameraAndToolController::createRoot>("createRoot")
        .Field<&CameraAndToolController::targetTrans>("targetTrans")
        .Field<&CameraAndToolController::visualTrans>("visualTrans")
        .Field<&CameraAndToolController::perFrameLerpRate_position>("perFrameLerpRate_position")
        .Field<&CameraAndToolController::perFrameLerpRate_rotation>("perFrameLerpRate_rotation")
        .Field<&CameraAndToolController::sphereRad>("sphereRad")
        .Field<&CameraAndToolController::camTrans>("camTrans")
        .Field<&CameraAndToolController::camTrans_Initial>("camTrans_Initial")
        .Field<&CameraAndToolController::camTrans_Neutral>("camTrans_Neutral")
        .Field<&CameraAndToolController::camTrans_Positive>("camTrans_Positive")
        .Field<&CameraAndToolController::camTrans_Negative>("camTrans_Negative")
        .Field<&CameraAndToolController::posLerpRate>("posLerpRate")
        .Field<&CameraAndToolController::locLerpRate>("locLerpRate")
        .Field<&CameraAndToolController::toolPrefab>("toolPrefab");
}

// Hands out the setting itself by reference, so a change made through it reaches GameSettings.
DRAV::HardData<bool>& CameraAndToolController::VibrationStatus() {
    return GameSettings::HapticActive();
}

void CameraAndToolController::ResetForTests() {
    GameSettings::ResetForTests();
    firstLoad = true;
}

// ============================================================================================
// Lifecycle
// ============================================================================================

void CameraAndToolController::Awake() {
    firstLoad = true;
    if (camTrans_Initial) {
        posTarget = camTrans_Initial->localPosition();
        rotTarget = camTrans_Initial->localRotation();
    }
    // The rig snaps to the initial pose in the first frames.
    rateMultiplier = INITIAL_RATE_MULTIPLIER;
}

void CameraAndToolController::Start() {
    CreateToolObject();
}

// May be called again to change the tool: the former model is given back to the pool before the
// new one is made.
void CameraAndToolController::CreateToolObject() {
    if (toolObject) DRAV::Pool::Destroy(toolObject.get(), false);
    toolObject = nullptr;
    if (!toolPrefab) return;
    toolObject = DRAV::Pool::Instantiate(toolPrefab.get(), createRoot.get());
    if (!toolObject) return;
    engine::Transform* t = toolObject->transform();
    // The local pose is reset after parenting, so the model sits exactly on createRoot whatever
    // pose the instance came with.
    t->SetLocalPosition(engine::vec3::zero);
    t->SetLocalRotation(engine::quat::identity);
    t->SetLocalScale(engine::vec3::one);
    // A model made at run time cannot be referred to by the scene: its own animator drives
    // the hover unless the scene names another.
    if (!hoverAnim) hoverAnim = toolObject->GetComponentInChildren<engine::Animator>(true);
}

void CameraAndToolController::LateUpdate() {
    // The early return keeps SmoothVisual from pulling the knife back to targetTrans while the
    // stand-down tween moves it away. The stoodDown_ flag lets that tween start once; without it
    // each frame would start another from the knife's current place.
    if (PeelGameManager::StageComplete()) {
        if (!stoodDown_) StandDown();
        return;
    }
    const float dt = engine::Time::deltaTime();
    SmoothVisual(dt);
    SmoothRig(dt);
}

void CameraAndToolController::StandDown() {
    stoodDown_ = true;
    if (!visualTrans) return;
    // The camera's right makes the knife leave sideways as the player sees it; world right stands
    // in when there is no camera.
    const engine::Vector3 right = cam ? cam->transform()->right() : engine::vec3::right;
    engine::Tween::Move(visualTrans.get(), visualTrans->position() + right * STAND_DOWN_DISTANCE,
                        STAND_DOWN_DURATION)
        .SetEase(engine::Ease::InBack);
}

void CameraAndToolController::SmoothVisual(float dt) {
    if (!visualTrans || !targetTrans) return;
    // The factor is the share of the remaining distance covered this frame: a rate of 10 at 0.02 s
    // covers 0.2 of it. The clamp makes a very long frame land on the target instead of
    // overshooting it.
    const float positionFactor = engine::Clamp01(perFrameLerpRate_position * dt);
    visualTrans->SetPosition(engine::Lerp(visualTrans->position(), targetTrans->position(), positionFactor));
    visualTrans->SetRotation(engine::Lerp(visualTrans->rotation(), targetTrans->rotation(), perFrameLerpRate_rotation * dt));
}

void CameraAndToolController::SmoothRig(float dt) {
    if (!camTrans) return;
    // One multiplier speeds up position and rotation together, so callers can hurry the rig
    // without touching the authored rates. With a multiplier of 3, a posLerpRate of 2 and 0.02 s,
    // the position covers 0.12 of the way.
    const float rate = rateMultiplier * dt;
    camTrans->SetLocalPosition(engine::Lerp(camTrans->localPosition(), posTarget, engine::Clamp01(rate * posLerpRate)));
    camTrans->SetLocalRotation(engine::Lerp(camTrans->localRotation(), rotTarget, rate * locLerpRate));
}

// ============================================================================================
// Knife steps
// ============================================================================================

void CameraAndToolController::KnifeMoveUpdate(engine::Vector2 mousePos) {
    // Saved before the camera test and on hits and misses alike, because NoKnifeUpdate has no
    // pointer of its own and floats the knife here.
    savedMousePos = mousePos;
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay({mousePos.x, mousePos.y, 0.0f});
    MeshPeeler* peeler = MeshPeeler::instance.get();

    engine::RaycastHit hit;
    VertexOpMode opMode = VertexOpMode::SPHERE;
    if (!GetRayCastResult(ray, hit, opMode)) {
        PeelableController::SetFocus(false);
        UpdateToolVisual(false);
        KnifeFailedToHitUpdate(mousePos);
        if (peeler) peeler->Eject("Ray cast missed", true);
        return;
    }
    UpdateToolVisual(true);
    // Blade on top of the fruit (normal up, 180 degrees from down): +1; on its side: 0;
    // underneath: -1.
    const float theta = engine::Angle(hit.normal, engine::vec3::down);
    // An angle of 135 degrees gives 0.5, a rig pose halfway from neutral to positive. The rate of
    // 1 also ends any faster rate left by Awake or InitialInputCamSetup.
    SetNewTargets(engine::Clamp(theta / 90.0f - 1.0f, -1.0f, 1.0f), 1.0f);
    PeelableController::SetFocus(true);
    if (peeler) peeler->OnKnifeUpdate(hit, opMode, ray);
    // Has to run before KnifePosUpdate, which overwrites lastHitPoint and clears the miss flag.
    // The speed is the distance between two hits over the frame time: 0.01 units in 0.02 s is 0.5
    // a second. The first hit after a miss has no stroke behind it and counts as 0.
    if (peeler && peeler->IsGeneratingPeelNow())
        GameSound::KnifeScrape(lastUpdateWasAMiss ? 0.0f : engine::Distance(hit.point, lastHitPoint) / engine::Time::deltaTime());
    KnifePosUpdate(hit);
}

// Tries the exact ray first and falls back to a sphere of radius sphereRad, so a pointer just
// beside the fruit still finds it. opMode tells the peeler which one hit: SPHERE for the ray,
// TUNNEL for the sphere cast. Use rch only when the result is true.
bool CameraAndToolController::GetRayCastResult(const engine::Ray& ray, engine::RaycastHit& rch,
                                               VertexOpMode& opMode) const {
    opMode = VertexOpMode::SPHERE;
    const std::uint32_t mask = PeelableController::editableLayerMask();
    if (!engine::Physics::Raycast(ray, rch, RAY_LENGTH, mask)) {
        if (!engine::Physics::SphereCast(ray, sphereRad, rch, RAY_LENGTH, mask)) return false;
        opMode = VertexOpMode::TUNNEL;
    }
    if (MainGameManager::Settings().drawDebugRays)
        engine::Debug::DrawLine(ray.origin, rch.point, engine::Color(0.0f, 1.0f, 1.0f, 1.0f), DEBUG_RAY_SECONDS);
    return true;
}

void CameraAndToolController::KnifePosUpdate(const engine::RaycastHit& hit) {
    if (targetTrans) {
        targetTrans->SetPosition(hit.point);
        const engine::Vector3 aim = transform()->position() + hit.normal;
        // The first hit after a miss turns with the world's up; later ones point back along
        // the stroke. A blade held still on the turning fruit makes strokes of almost no
        // length whose direction is noise (the knife spun at random): it keeps the roll of
        // the last real stroke.
        const engine::Vector3 back = lastHitPoint - hit.point;
        if (lastUpdateWasAMiss)
            rollUp_ = engine::vec3::up;
        else if (engine::Magnitude(back) > MIN_STROKE_FOR_ROLL)
            rollUp_ = back;
        targetTrans->LookAt(aim, rollUp_);
    }
    // Moves on even when the stroke was too short to change the roll, so `back` spans one knife
    // step and not the way since the last turn.
    lastHitPoint = hit.point;
    lastUpdateWasAMiss = false;
}

// The flag makes the next hit start afresh, with the roll from the world's up and a scrape speed
// of 0.
void CameraAndToolController::KnifeFailedToHitUpdate(engine::Vector2 mousePos) {
    lastUpdateWasAMiss = true;
    FloatInFrontOfCamera(mousePos);
}

void CameraAndToolController::NoKnifeUpdate() {
    PeelableController::SetFocus(false);
    UpdateToolVisual(false);
    if (MeshPeeler* peeler = MeshPeeler::instance.get()) peeler->Eject("No Input", true);
    // A lifted finger does not end the stroke: the next hit still turns the knife toward the
    // last hit point.
    FloatInFrontOfCamera(savedMousePos);
}

void CameraAndToolController::FloatInFrontOfCamera(engine::Vector2 screenPoint) {
    if (!targetTrans || !cam) return;
    // The third component is the depth in front of the camera. The position is set before
    // SetFailRot, since the direction to the camera depends on where the target stands.
    targetTrans->SetPosition(cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, FLOAT_DISTANCE}));
    SetFailRot();
}

void CameraAndToolController::SetFailRot() {
    if (targetTrans && cam) targetTrans->LookAt(cam->transform()->position());
}

void CameraAndToolController::UpdateToolVisual(bool didHit) {
    if (!hoverAnim) return;
    hoverAnim->SetBool("hover1", !didHit);
    hoverAnim->SetBool("hover2", false);
}

// ============================================================================================
// Camera rig
// ============================================================================================

void CameraAndToolController::SetNewTargets(float fraction, float rateMult) {
    // The sign picks the pose and the size says how far to go from neutral toward it: -0.25 is a
    // quarter of the way to the negative pose, and 0 is the neutral pose itself. If neutral or the
    // picked pose is unset, the old targets stay and only the rate changes.
    const engine::Transform* pose = fraction >= 0.0f ? camTrans_Positive.get() : camTrans_Negative.get();
    const float factor = fraction >= 0.0f ? fraction : -fraction;
    if (camTrans_Neutral && pose) {
        posTarget = engine::Lerp(camTrans_Neutral->localPosition(), pose->localPosition(), engine::Clamp01(factor));
        rotTarget = engine::Lerp(camTrans_Neutral->localRotation(), pose->localRotation(), factor);
    }
    rateMultiplier = rateMult;
}

// Aims the rig at a given pose; a null target keeps the present one and changes only the rate.
void CameraAndToolController::SetNewTargets(const engine::Transform* target, float rateMult) {
    if (target) {
        posTarget = target->localPosition();
        rotTarget = target->localRotation();
    }
    rateMultiplier = rateMult;
}

void CameraAndToolController::InitialInputCamSetup() {
    // Heads for the neutral pose at triple rate until the next hit sets the rate back to 1. The
    // first argument must stay a float literal: a plain 0 would fit the pointer overload as well
    // and be ambiguous.
    SetNewTargets(0.0f, 3.0f);
}
