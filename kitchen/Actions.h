// Actions: the base of the per-level scripts whose operations the action list calls. It holds
// the references every level script shares and the building blocks the scripts stage their
// steps with (bring produce in and slice it, send it away, hand a group's sub-produce over,
// bring the plate, decorate it). A script offers its operations to the action list by
// registering them with ActionMethods.
//
// Unless a step says otherwise its tweens take 1 s and ease out (cubic). The operations assume
// the order of the level's list: each one sends away what the one before brought in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include "engine/math/Types.h"

#include <functional>
#include <string>

class Plate;
class Sliceable;
class SliceableGroup;
class Slicer;

class Actions : public engine::Component {
    PP_COMPONENT(Actions, engine::Component)

    engine::Ref<Slicer> knife;                   // the slicing knife
    engine::Ref<Plate> plate;                    // the plate that is decorated
    engine::Ref<engine::GameObject> cuttingBoard; // the chopping board

    static constexpr float STEP_DURATION = 1.0f;
    static constexpr float SEND_OFF_DISTANCE = 5.0f;

    // How produce leaves the board: along its slide turned by its own orientation (A), along
    // its slide as authored (B), or to the left (C).
    enum class SendOff { Turned, AsAuthored, Left };

    static void Reflect(engine::TypeBuilder<Actions>& t);

protected:
    // Activates the produce and brings it to its cutting position; then the knife slices it.
    void BringInAndSlice(Sliceable* produce);
    // The same for a group, split with the animation trigger `animKey` ("" fires none).
    void BringInAndSplit(SliceableGroup* group, const std::string& animKey);
    // Activates the produce and brings it to its cutting position, nothing more.
    void BringIn(engine::GameObject* produce, const engine::Vector3& cuttingStartPos,
                 std::function<void()> then);
    // Sends the produce away and destroys it when it is gone.
    void SendAway(Sliceable* produce, SendOff form);
    void SendAway(SliceableGroup* group);
    // Hands sub-produce `index` of the group over to the knife.
    void HandOver(SliceableGroup* group, int index);
    // Sends the handed-over sub-produce away and removes the rest of the group at once.
    void ClearGroup(SliceableGroup* group, int index);
    // The knife and the board leave, the camera flies to `plateFocusCam`, the plate comes in
    // (laid out as it moves); the action completes when it arrives.
    void BringPlateIn(engine::Transform* plateFocusCam);
    // The first zone starts filling and the plate starts turning.
    void Decorate();
};
