// Level2Actions: the second level's script. After the peel: a cucumber half split in two with
// its second half sliced, a tomato, a carrot; then the plate and its decoration.
#pragma once

#include "kitchen/Actions.h"

class Level2Actions : public Actions {
    PP_COMPONENT(Level2Actions, Actions)

    engine::Ref<SliceableGroup> cucumber_Half;
    engine::Ref<Sliceable> tomato_Full;
    engine::Ref<Sliceable> carrot_Full;
    engine::Ref<engine::Transform> plateFocusCam_T;

    void CutCucumberHalf();
    void CutCumberOneHalf();
    void CutTomatoFull();
    void CutCarrotFull();
    void BringPlate();
    void DecoratePlate();

    static void RegisterActions();
    static void Reflect(engine::TypeBuilder<Level2Actions>& t);
};
