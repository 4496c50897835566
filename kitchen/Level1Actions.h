// Level1Actions: the first level's script. After the peel: a carrot, a tomato, then a
// cucumber half split in two with its first half sliced; then the plate and its decoration.
#pragma once

#include "kitchen/Actions.h"

class Level1Actions : public Actions {
    PP_COMPONENT(Level1Actions, Actions)

    engine::Ref<Sliceable> carrot_Full;
    engine::Ref<Sliceable> tomato_Full;
    engine::Ref<SliceableGroup> cucumber_Half;
    engine::Ref<engine::Transform> plateFocusCam_T;

    void CutCarrotFull();
    void CutTomatoFull();
    void CutCucumberHalf();
    void CutCumberOneHalf();
    void BringPlate();
    void DecoratePlate();

    // Offers the operations to the action list.
    static void RegisterActions();
    static void Reflect(engine::TypeBuilder<Level1Actions>& t);
};
