// The first level's steps.
#include "kitchen/Level1Actions.h"

#include "engine/core/FieldCodec.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"

// Plays the first level as six steps that an action list calls by name. Apart from the opening
// carrot, a step that brings something in first removes what the previous steps left, so the steps
// depend on running in the order carrot, tomato, cucumber, cucumber half, plate, decoration. The
// script keeps no progress of its own; the order lives in the list.
PP_DEFINE_TYPE(Level1Actions)

void Level1Actions::Reflect(engine::TypeBuilder<Level1Actions>& t) {
    t.Field<&Level1Actions::carrot_Full>("carrot_Full")
        .Field<&Level1Actions::tomato_Full>("tomato_Full")
        .Field<&Level1Actions::cucumber_Half>("cucumber_Half")
        .Field<&Level1Actions::plateFocusCam_T>("plateFocusCam_T");
}

void Level1Actions::RegisterActions() {
    ActionMethods::Register<Level1Actions>("CutCarrotFull", &Level1Actions::CutCarrotFull);
    ActionMethods::Register<Level1Actions>("CutTomatoFull", &Level1Actions::CutTomatoFull);
    ActionMethods::Register<Level1Actions>("CutCucumberHalf", &Level1Actions::CutCucumberHalf);
    ActionMethods::Register<Level1Actions>("CutCumberOneHalf", &Level1Actions::CutCumberOneHalf);
    ActionMethods::Register<Level1Actions>("BringPlate", &Level1Actions::BringPlate);
    ActionMethods::Register<Level1Actions>("DecoratePlate", &Level1Actions::DecoratePlate);
}

void Level1Actions::CutCarrotFull() {
    BringInAndSlice(carrot_Full.get());
}

void Level1Actions::CutTomatoFull() {
    SendAway(carrot_Full.get(), SendOff::Turned);
    BringInAndSlice(tomato_Full.get());
}

void Level1Actions::CutCucumberHalf() {
    SendAway(tomato_Full.get(), SendOff::AsAuthored);
    BringInAndSplit(cucumber_Half.get(), "");
}

void Level1Actions::CutCumberOneHalf() {
    // Halves count from 0, so this is the first one. BringPlate passes the same index to
    // ClearGroup, and the two must change together.
    HandOver(cucumber_Half.get(), 0);
}

void Level1Actions::BringPlate() {
    ClearGroup(cucumber_Half.get(), 0);
    BringPlateIn(plateFocusCam_T.get());
}

void Level1Actions::DecoratePlate() {
    Decorate();
}
