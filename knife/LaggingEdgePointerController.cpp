// The knife pointer that trails the finger.
#include "knife/LaggingEdgePointerController.h"

#include "knife/CameraAndToolController.h"
#include "knife/LevelDriverLink.h"
#include "knife/PeelGameManager.h"
#include "shell/GamePause.h"
#include "shell/TriggerAreaDetector.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/VectorOps.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <limits>

PP_DEFINE_TYPE(LaggingEdgePointerController)

void LaggingEdgePointerController::Reflect(engine::TypeBuilder<LaggingEdgePointerController>& t) {
    t.Field<&LaggingEdgePointerController::knifeEdgeTrans>("knifeEdgeTrans")
        .Field<&LaggingEdgePointerController::knifeModelControllerRef>("knifeModelControllerRef")
        .Field<&LaggingEdgePointerController::maxSpeedLimit>("maxSpeedLimit")
        .Field<&LaggingEdgePointerController::canvScaler>("canvScaler");
}

void LaggingEdgePointerController::Start() {
    rectTrans = GetComponent<engine::RectTransform>();
    const float h = canvScaler ? canvScaler->referenceResolution.y : static_cast<float>(engine::Screen::height());
    const auto screenW = static_cast<float>(engine::Screen::width());
    const auto screenH = static_cast<float>(engine::Screen::height());
    reverseScaleFactor = h / screenH;
    canvasCentreDifference = {reverseScaleFactor * screenW * 0.5f, reverseScaleFactor * screenH * 0.5f};
    scaledExtraOffsetForCuttingEdge = {0.0f, h * CUTTING_EDGE_HEIGHT_SHARE};
    if (knifeEdgeTrans) knifeEdgeTrans->SetAnchoredPosition(scaledExtraOffsetForCuttingEdge);
    // Before the first touch the knife rests under the pointer's authored place (the screen
    // centre for a pointer placed at the canvas centre), out of the fruit's way.
    const engine::Vector2 rest = rectTrans ? rectTrans->anchoredPosition() : engine::Vector2(0.0f);
    if (knifeModelControllerRef) knifeModelControllerRef->savedMousePos = (rest + canvasCentreDifference) / reverseScaleFactor;
}

void LaggingEdgePointerController::Update() {
    // Once the fruit is peeled the kitchen steps own the screen: the knife neither peels on
    // nor asks for its prompt, which would stand in for theirs.
    if (PeelGameManager::StageComplete()) {
        if (knifeEdgeTrans) knifeEdgeTrans->gameObject()->SetActive(false);
        return;
    }
    // (The development editor pauses on the P key; the game has no editor to pause.)
    if (GamePause::paused()) return; // the settings panel is open: the knife holds still
    if (engine::Input::GetPointerDown() && TriggerAreaDetector::pressedOn) {
        UpdateKnifePosTarget();
        // Unbounded: the pointer lands on the finger at once.
        WalkTheKnife(std::numeric_limits<float>::max());
        return;
    }
    if (engine::Input::GetPointer() && TriggerAreaDetector::pressedOn) {
        UpdateKnifePosTarget();
        WalkTheKnife(maxSpeedLimit);
        LevelDriverLink::HideTutorial();
        return;
    }
    if (knifeEdgeTrans) knifeEdgeTrans->gameObject()->SetActive(false);
    if (knifeModelControllerRef) knifeModelControllerRef->NoKnifeUpdate();
    // Asked every idle frame; the level driver ignores it while the prompt already shows.
    LevelDriverLink::ShowTutorial(TUTORIAL_TEXT);
}

void LaggingEdgePointerController::UpdateKnifePosTarget() {
    targetPos = engine::Input::pointerPosition() * reverseScaleFactor - canvasCentreDifference;
}

void LaggingEdgePointerController::WalkTheKnife(float maxSpeed) {
    if (knifeEdgeTrans) knifeEdgeTrans->gameObject()->SetActive(true);
    if (!rectTrans) return;
    const float step = maxSpeed * engine::Time::deltaTime();
    const engine::Vector2 at = rectTrans->anchoredPosition();
    const engine::Vector2 delta = targetPos - at;
    rectTrans->SetAnchoredPosition(engine::Magnitude(delta) > step ? at + engine::Normalized(delta) * step : targetPos);

    const engine::Vector2 edge = knifeEdgeTrans ? knifeEdgeTrans->anchoredPosition() : engine::Vector2(0.0f);
    targetMousePos = (rectTrans->anchoredPosition() + edge + canvasCentreDifference) / reverseScaleFactor;
    if (knifeModelControllerRef) knifeModelControllerRef->KnifeMoveUpdate(targetMousePos);
}
