// The fourth level's steps.
#include "kitchen/Level4Actions.h"

#include "engine/core/FieldCodec.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Sliceable.h"

// Plays the fourth level with whole pieces only, so no step splits a group or hands over a half.
// An action list calls the steps by name, and each one that brings in a strawberry, a kiwi or the
// plate first sends off the piece before it. Called out of order, a step would send off a piece
// that is not the one on the board.
PP_DEFINE_TYPE(Level4Actions)

void Level4Actions::Reflect(engine::TypeBuilder<Level4Actions>& t) {
    t.Field<&Level4Actions::carrot_Full>("carrot_Full")
        .Field<&Level4Actions::strawberry_Full>("strawberry_Full")
        .Field<&Level4Actions::kiwi_Full>("kiwi_Full")
        .Field<&Level4Actions::plateFocusCam_T>("plateFocusCam_T");
}

void Level4Actions::RegisterActions() {
    ActionMethods::Register<Level4Actions>("CutCarrotFull", &Level4Actions::CutCarrotFull);
    ActionMethods::Register<Level4Actions>("CutStrawberryFull", &Level4Actions::CutStrawberryFull);
    ActionMethods::Register<Level4Actions>("CutKiwiFull", &Level4Actions::CutKiwiFull);
    ActionMethods::Register<Level4Actions>("BringPlate", &Level4Actions::BringPlate);
    ActionMethods::Register<Level4Actions>("DecoratePlate", &Level4Actions::DecoratePlate);
}

void Level4Actions::CutCarrotFull() {
    BringInAndSlice(carrot_Full.get());
}

void Level4Actions::CutStrawberryFull() {
    SendAway(carrot_Full.get(), SendOff::Turned);
    BringInAndSlice(strawberry_Full.get());
}

void Level4Actions::CutKiwiFull() {
    SendAway(strawberry_Full.get(), SendOff::AsAuthored);
    BringInAndSlice(kiwi_Full.get());
}

void Level4Actions::BringPlate() {
    // The plate step also clears the last piece, the kiwi, which no cutting step follows.
    SendAway(kiwi_Full.get(), SendOff::Turned);
    BringPlateIn(plateFocusCam_T.get());
}

void Level4Actions::DecoratePlate() {
    Decorate();
}
