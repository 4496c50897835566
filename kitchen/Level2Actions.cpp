// The second level's steps.
#include "kitchen/Level2Actions.h"

#include "engine/core/FieldCodec.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"

// Plays the second level as steps called by name from an action list, starting with the split
// cucumber and ending with the plate. The cutting steps and BringPlate take away the previous
// piece before the next arrives, so running them out of order would send off the wrong one.
PP_DEFINE_TYPE(Level2Actions)

namespace {
// Counted from 0, so 1 means the second half. CutCumberOneHalf hands this half over and
// CutTomatoFull clears the group with the same index; sharing the constant keeps the two in step.
constexpr int HALF_SLICED = 1; // this level slices the second half of its cucumber
}

void Level2Actions::Reflect(engine::TypeBuilder<Level2Actions>& t) {
    t.Field<&Level2Actions::cucumber_Half>("cucumber_Half")
        .Field<&Level2Actions::tomato_Full>("tomato_Full")
        .Field<&Level2Actions::carrot_Full>("carrot_Full")
        .Field<&Level2Actions::plateFocusCam_T>("plateFocusCam_T");
}

void Level2Actions::RegisterActions() {
    ActionMethods::Register<Level2Actions>("CutCucumberHalf", &Level2Actions::CutCucumberHalf);
    ActionMethods::Register<Level2Actions>("CutCumberOneHalf", &Level2Actions::CutCumberOneHalf);
    ActionMethods::Register<Level2Actions>("CutTomatoFull", &Level2Actions::CutTomatoFull);
    ActionMethods::Register<Level2Actions>("CutCarrotFull", &Level2Actions::CutCarrotFull);
    ActionMethods::Register<Level2Actions>("BringPlate", &Level2Actions::BringPlate);
    ActionMethods::Register<Level2Actions>("DecoratePlate", &Level2Actions::DecoratePlate);
}

void Level2Actions::CutCucumberHalf() {
    BringInAndSplit(cucumber_Half.get(), "");
}

void Level2Actions::CutCumberOneHalf() {
    HandOver(cucumber_Half.get(), HALF_SLICED);
}

void Level2Actions::CutTomatoFull() {
    // The cucumber was split, so it is removed as a group, with the index of its sliced half,
    // while the tomato and carrot go through SendAway.
    ClearGroup(cucumber_Half.get(), HALF_SLICED);
    BringInAndSlice(tomato_Full.get());
}

void Level2Actions::CutCarrotFull() {
    SendAway(tomato_Full.get(), SendOff::AsAuthored);
    BringInAndSlice(carrot_Full.get());
}

void Level2Actions::BringPlate() {
    SendAway(carrot_Full.get(), SendOff::Turned);
    BringPlateIn(plateFocusCam_T.get());
}

void Level2Actions::DecoratePlate() {
    Decorate();
}
