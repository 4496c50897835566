// The fifth level's steps.
#include "kitchen/Level5Actions.h"

#include "engine/core/FieldCodec.h"
#include "kitchen/ActionMethods.h"
#include "kitchen/Sliceable.h"
#include "kitchen/SliceableGroup.h"

// Plays the fifth level as nine steps called by name from an action list, mixing whole pieces, two
// groups and a roll that is decorated instead of cut. From the second step on, a step that brings
// something in first removes the piece before it, so the order in the list matters. A group whose
// half was handed over leaves through ClearGroup, while the flower group leaves through SendAway.
PP_DEFINE_TYPE(Level5Actions)

void Level5Actions::Reflect(engine::TypeBuilder<Level5Actions>& t) {
    t.Field<&Level5Actions::cucumber_Full>("cucumber_Full")
        .Field<&Level5Actions::tomato_Flower>("tomato_Flower")
        .Field<&Level5Actions::tomato_Flower_Roll>("tomato_Flower_Roll")
        .Field<&Level5Actions::cucumber_Half>("cucumber_Half")
        .Field<&Level5Actions::carrot_Full>("carrot_Full")
        .Field<&Level5Actions::cucumber_Flower>("cucumber_Flower")
        .Field<&Level5Actions::plateFocusCam_T>("plateFocusCam_T");
}

void Level5Actions::RegisterActions() {
    ActionMethods::Register<Level5Actions>("CutCucumberFull", &Level5Actions::CutCucumberFull);
    ActionMethods::Register<Level5Actions>("CutTomatoFlower", &Level5Actions::CutTomatoFlower);
    ActionMethods::Register<Level5Actions>("DecorateTomateFlower", &Level5Actions::DecorateTomateFlower);
    ActionMethods::Register<Level5Actions>("CutCucumberHalf", &Level5Actions::CutCucumberHalf);
    ActionMethods::Register<Level5Actions>("CutCumberOneHalf", &Level5Actions::CutCumberOneHalf);
    ActionMethods::Register<Level5Actions>("CutCarrotFull", &Level5Actions::CutCarrotFull);
    ActionMethods::Register<Level5Actions>("CutCucumberFlower", &Level5Actions::CutCucumberFlower);
    ActionMethods::Register<Level5Actions>("BringPlate", &Level5Actions::BringPlate);
    ActionMethods::Register<Level5Actions>("DecoratePlate", &Level5Actions::DecoratePlate);
}

void Level5Actions::CutCucumberFull() {
    BringInAndSlice(cucumber_Full.get());
}

void Level5Actions::CutTomatoFlower() {
    SendAway(cucumber_Full.get(), SendOff::AsAuthored);
    BringInAndSlice(tomato_Flower.get());
}

void Level5Actions::DecorateTomateFlower() {
    // Runs before the roll is looked up, so the tomato flower leaves the board even when no roll
    // is set.
    SendAway(tomato_Flower.get(), SendOff::Turned);
    Sliceable* roll = tomato_Flower_Roll.get();
    if (!roll) return;
    // The callback runs later, when the roll has arrived, so it holds a Ref and tests it again
    // instead of keeping the raw pointer, which would dangle if the roll were destroyed on the
    // way.
    engine::Ref<Sliceable> target(roll);
    // The roll is not sliced: it decorates itself once it has arrived.
    BringIn(roll->gameObject(), roll->cuttingStartPos, [target] {
        if (target) target->DecorateSliceable();
    });
}

void Level5Actions::CutCucumberHalf() {
    SendAway(tomato_Flower_Roll.get(), SendOff::Turned);
    BringInAndSplit(cucumber_Half.get(), "");
}

void Level5Actions::CutCumberOneHalf() {
    // The index must match the one CutCarrotFull gives ClearGroup; 0 is the first half.
    HandOver(cucumber_Half.get(), 0);
}

void Level5Actions::CutCarrotFull() {
    ClearGroup(cucumber_Half.get(), 0);
    BringInAndSlice(carrot_Full.get());
}

void Level5Actions::CutCucumberFlower() {
    SendAway(carrot_Full.get(), SendOff::Left);
    // The flower group is split under FLOWER_KEY, and no HandOver step follows in this script.
    BringInAndSplit(cucumber_Flower.get(), FLOWER_KEY);
}

void Level5Actions::BringPlate() {
    // No half was handed over from this group, so there is no index to clear by and the group
    // itself is sent off.
    SendAway(cucumber_Flower.get());
    BringPlateIn(plateFocusCam_T.get());
}

void Level5Actions::DecoratePlate() {
    Decorate();
}
