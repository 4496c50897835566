// The third level's steps.
#include "kitchen/Level3Actions.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/CamController.h"
#include "kitchen/LevelManager.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"
#include "knife/LevelDriverLink.h"

#include <algorithm>

// Plays the third level across two sets: PeelKiwi shows the peeling set, ChoppingBoardFocus swaps
// it for the kitchen set and moves the camera to the board, and the remaining steps cut, clear and
// decorate there. An action list calls the steps by name and has to keep that order, since each
// cut after the kiwi removes the piece before it. The board move reports its own completion when
// the camera has finished turning.
PP_DEFINE_TYPE(Level3Actions)

void Level3Actions::Reflect(engine::TypeBuilder<Level3Actions>& t) {
    t.Field<&Level3Actions::peel_It_Good>("peel_It_Good")
        .Field<&Level3Actions::level_3_OG>("level_3_OG")
        .Field<&Level3Actions::boardFocusCam_T>("boardFocusCam_T")
        .Field<&Level3Actions::kiwi_Full>("kiwi_Full")
        .Field<&Level3Actions::cucumber_Half>("cucumber_Half")
        .Field<&Level3Actions::carrot_Full>("carrot_Full")
        .Field<&Level3Actions::plateFocusCam_T>("plateFocusCam_T")
        .Field<&Level3Actions::confettiPS_Cam>("confettiPS_Cam");
}

void Level3Actions::RegisterActions() {
    ActionMethods::Register<Level3Actions>("PeelKiwi", &Level3Actions::PeelKiwi);
    ActionMethods::Register<Level3Actions>("ChoppingBoardFocus", &Level3Actions::ChoppingBoardFocus);
    ActionMethods::Register<Level3Actions>("CutKiwiFull", &Level3Actions::CutKiwiFull);
    ActionMethods::Register<Level3Actions>("CutCucumberHalf", &Level3Actions::CutCucumberHalf);
    ActionMethods::Register<Level3Actions>("CutCumberOneHalf", &Level3Actions::CutCumberOneHalf);
    ActionMethods::Register<Level3Actions>("CutCarrotFull", &Level3Actions::CutCarrotFull);
    ActionMethods::Register<Level3Actions>("BringPlate", &Level3Actions::BringPlate);
    ActionMethods::Register<Level3Actions>("DecoratePlate", &Level3Actions::DecoratePlate);
}

void Level3Actions::PeelKiwi() {
    // Each set is tested on its own, so a missing one does not stop the other from being switched.
    if (peel_It_Good) peel_It_Good->SetActive(true);
    if (level_3_OG) level_3_OG->SetActive(false);
}

void Level3Actions::ChoppingBoardFocus() {
    LevelManager* level = LevelManager::Instance.get();
    CamController* cam = level ? level->camController.get() : nullptr;
    // Everything the move needs is checked before anything changes, so a missing reference leaves
    // both sets and the camera as they were; this path reports no completion.
    if (!cam || !level_3_OG || !peel_It_Good || !boardFocusCam_T) {
        engine::Log::Warning("{0}: the board view needs the camera, both sets and the board pose", name());
        return;
    }
    engine::Transform* camera = cam->transform();
    // Reparenting comes before the peeling set is switched off, so the camera cannot go inactive
    // with that set if it sat under it. It also makes the kitchen set the frame for the local
    // tweens below.
    camera->SetParent(level_3_OG->transform());
    level_3_OG->SetActive(true);
    peel_It_Good->SetActive(false);

    // All the camera's children go off first and the confetti camera comes on after, because the
    // loop would switch it off again if it is one of them.
    for (int i = 0; i < camera->childCount(); ++i)
        camera->GetChild(i)->gameObject()->SetActive(false);
    if (confettiPS_Cam) confettiPS_Cam->gameObject()->SetActive(true);

    // Returns the handle so that a caller can go on chaining, as the rotation below does with
    // OnComplete.
    const auto outCirc = [](engine::TweenHandle h) { h.SetEase(engine::Ease::OutCirc); return h; };
    engine::Transform* peelSet = peel_It_Good->transform();
    outCirc(engine::Tween::Move(peelSet, peelSet->position() - engine::Vector3(PEEL_SET_EXIT, 0.0f, 0.0f),
                                BOARD_FOCUS_DURATION));
    // The camera is now a child of this set, so while the set travels to the world origin it
    // carries the camera along on top of the camera's own local move.
    outCirc(engine::Tween::Move(level_3_OG->transform(), engine::Vector3(0.0f), BOARD_FOCUS_DURATION));
    // The target is read in boardFocusCam_T's parent space and applied in the camera's, so the two
    // poses match only if both parents share one frame, as when the marker is a direct child of
    // level_3_OG.
    outCirc(engine::Tween::MoveLocal(camera, boardFocusCam_T->localPosition(), BOARD_FOCUS_DURATION));
    // Only this tween reports completion, so the action ends once; the moves started with it have
    // the same 2 s length.
    outCirc(engine::Tween::RotateLocal(camera, boardFocusCam_T->localEulerAngles(), BOARD_FOCUS_DURATION))
        .OnComplete([] { LevelDriverLink::ActionCompleted(); });
    // The board view's sky light turns white. Our lighting adds the ambient to the key light
    // with no exposure: a full white would wash the kitchen out, so the white keeps the
    // brightness the scene's ambient had and loses only its tint.
    const engine::Color sky = engine::RenderSettings::ambientSkyColor();
    // The largest channel becomes all three: a sky of (0.4, 0.5, 0.6) turns into (0.6, 0.6, 0.6),
    // not (1, 1, 1).
    const float brightness = std::max({sky.r, sky.g, sky.b});
    engine::RenderSettings::SetAmbientSkyColor(engine::Color(brightness, brightness, brightness, 1.0f));
}

void Level3Actions::CutKiwiFull() {
    BringInAndSlice(kiwi_Full.get());
}

void Level3Actions::CutCucumberHalf() {
    SendAway(kiwi_Full.get(), SendOff::AsAuthored);
    BringInAndSplit(cucumber_Half.get(), "");
}

void Level3Actions::CutCumberOneHalf() {
    HandOver(cucumber_Half.get(), 0);
}

void Level3Actions::CutCarrotFull() {
    ClearGroup(cucumber_Half.get(), 0);
    BringInAndSlice(carrot_Full.get());
}

void Level3Actions::BringPlate() {
    SendAway(carrot_Full.get(), SendOff::Turned);
    BringPlateIn(plateFocusCam_T.get());
}

void Level3Actions::DecoratePlate() {
    Decorate();
}
