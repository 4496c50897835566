// Level3Actions: the third level's script. The kiwi is peeled in a peeling set of its own;
// then the kitchen set flies in and the camera settles on the board: a kiwi, a cucumber half
// split in two with its first half sliced, a carrot; then the plate and its decoration.
#pragma once

#include "kitchen/Actions.h"

namespace engine {
class Camera;
}

class Level3Actions : public Actions {
    PP_COMPONENT(Level3Actions, Actions)

    engine::Ref<engine::GameObject> peel_It_Good; // the peeling set
    engine::Ref<engine::GameObject> level_3_OG;   // the kitchen set
    engine::Ref<engine::Transform> boardFocusCam_T;
    engine::Ref<Sliceable> kiwi_Full;
    engine::Ref<SliceableGroup> cucumber_Half;
    engine::Ref<Sliceable> carrot_Full;
    engine::Ref<engine::Transform> plateFocusCam_T;
    engine::Ref<engine::Camera> confettiPS_Cam;

    static constexpr float BOARD_FOCUS_DURATION = 2.0f;
    static constexpr float PEEL_SET_EXIT = 70.0f; // how far the peeling set flies off, along -x

    void PeelKiwi();
    void ChoppingBoardFocus();
    void CutKiwiFull();
    void CutCucumberHalf();
    void CutCumberOneHalf();
    void CutCarrotFull();
    void BringPlate();
    void DecoratePlate();

    static void RegisterActions();
    static void Reflect(engine::TypeBuilder<Level3Actions>& t);
};
