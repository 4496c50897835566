// StageView: a change of stage that an action list entry brings about by activating this
// object: the level's camera flies to this object's pose (when `moveCamera`), and the objects
// of the stage being left are put away (`hide`, at once, or when the camera arrives:
// `hideOnArrival`). The peel's set and its interface give way to the board this way, as scene
// data, without the level scripts knowing of the peel's objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

class StageView : public engine::Component {
    PP_COMPONENT(StageView, engine::Component)

    bool moveCamera = true;
    float duration = 1.0f; // seconds of the camera's flight (ease in and out)
    std::vector<engine::Ref<engine::GameObject>> hide;          // deactivated at once
    std::vector<engine::Ref<engine::GameObject>> hideOnArrival; // deactivated when the camera arrives

    void Start() override;

    static void Reflect(engine::TypeBuilder<StageView>& t);

private:
    void Arrived();
};
