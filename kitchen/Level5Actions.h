// Level5Actions: the fifth level's script. After the peel: a cucumber, a tomato flower, the
// tomato roll that decorates itself while held, a cucumber half split in two with its first
// half sliced, a carrot, and the cucumber flower; then the plate and its decoration.
#pragma once

#include "kitchen/Actions.h"

class Level5Actions : public Actions {
    PP_COMPONENT(Level5Actions, Actions)

    engine::Ref<Sliceable> cucumber_Full;
    engine::Ref<Sliceable> tomato_Flower;
    engine::Ref<Sliceable> tomato_Flower_Roll;
    engine::Ref<SliceableGroup> cucumber_Half;
    engine::Ref<Sliceable> carrot_Full;
    engine::Ref<SliceableGroup> cucumber_Flower;
    engine::Ref<engine::Transform> plateFocusCam_T;

    static constexpr const char* FLOWER_KEY = "FLOWER";

    void CutCucumberFull();
    void CutTomatoFlower();
    void DecorateTomateFlower();
    void CutCucumberHalf();
    void CutCumberOneHalf();
    void CutCarrotFull();
    void CutCucumberFlower();
    void BringPlate();
    void DecoratePlate();

    static void RegisterActions();
    static void Reflect(engine::TypeBuilder<Level5Actions>& t);
};
