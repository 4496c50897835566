// Level4Actions: the fourth level's script. After the peel: a carrot, a strawberry, a kiwi;
// then the plate and its decoration.
#pragma once

#include "kitchen/Actions.h"

class Level4Actions : public Actions {
    PP_COMPONENT(Level4Actions, Actions)

    engine::Ref<Sliceable> carrot_Full;
    engine::Ref<Sliceable> strawberry_Full;
    engine::Ref<Sliceable> kiwi_Full;
    engine::Ref<engine::Transform> plateFocusCam_T;

    void CutCarrotFull();
    void CutStrawberryFull();
    void CutKiwiFull();
    void BringPlate();
    void DecoratePlate();

    static void RegisterActions();
    static void Reflect(engine::TypeBuilder<Level4Actions>& t);
};
