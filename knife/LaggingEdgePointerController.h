// LaggingEdgePointerController: the finger's knife pointer, an interface element of a
// screen-space canvas anchored at the canvas centre. It trails a held finger at a bounded
// speed (landing on it at once when the finger goes down), carries the cutting-edge marker
// one eighth of the canvas's reference height above the fingertip, and each frame hands the
// marker's screen point to the knife. Only a touch on the touch area (TriggerAreaDetector)
// counts; otherwise the knife is told no finger is down and the prompt "DRAG TO PEEL" is
// asked for.
//
// Canvas units per pixel are taken as the reference height over the screen height: the
// canvas's scaler must match the height (matchWidthOrHeight 1).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

class CameraAndToolController;

namespace engine {
class CanvasScaler;
class RectTransform;
} // namespace engine

class LaggingEdgePointerController : public engine::Component {
    PP_COMPONENT(LaggingEdgePointerController, engine::Component)

    engine::Ref<engine::RectTransform> knifeEdgeTrans; // the cutting-edge marker, below the pointer
    engine::Ref<CameraAndToolController> knifeModelControllerRef;
    float maxSpeedLimit = 0.0f; // canvas units per second
    engine::Ref<engine::RectTransform> rectTrans; // the pointer element, found at start
    engine::Vector2 scaledExtraOffsetForCuttingEdge{0.0f}; // (0, H / 8), canvas units
    engine::Vector2 canvasCentreDifference{0.0f};          // half the screen, canvas units
    engine::Ref<engine::CanvasScaler> canvScaler;
    float reverseScaleFactor = 1.0f; // canvas units per screen pixel
    engine::Vector2 targetPos{0.0f};      // the finger, canvas units from the canvas centre
    engine::Vector2 targetMousePos{0.0f}; // the cutting edge's screen point, pixels

    static constexpr float CUTTING_EDGE_HEIGHT_SHARE = 0.125f;
    static constexpr const char* TUTORIAL_TEXT = "DRAG TO PEEL";

    // Moves the pointer toward targetPos by at most maxSpeed × frame time and drives the knife.
    void WalkTheKnife(float maxSpeed);
    // targetPos for the pointer as it is now, without moving anything.
    void UpdateKnifePosTarget();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<LaggingEdgePointerController>& t);
};
