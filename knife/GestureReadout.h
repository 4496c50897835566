// GestureReadout: shows on screen what the swipe reader and the drag reporter report: the last
// swipe, the last tap, the drag's total and per-frame movement, drag segments begun, and
// whether the player is idle. A demonstration aid of the playground scene.
#pragma once

#include "knife/InputManager.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <string>

namespace engine {
class Text;
}

class DragReporter;

class GestureReadout final : public engine::Component {
    PP_COMPONENT(GestureReadout, engine::Component)

    engine::Ref<InputManager> swipes;
    engine::Ref<DragReporter> drags;
    engine::Ref<engine::Text> readout;

    static void Reflect(engine::TypeBuilder<GestureReadout>& t);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int swipeCount = 0;
    int tapCount = 0;
    int segmentCount = 0;

private:
    std::string lastSwipe_ = "-";
    engine::Vector3 lastTap_{0.0f};
    engine::Vector2 total_{0.0f};
    engine::Vector2 increment_{0.0f};
    engine::Vector2 lastOrigin_{-1.0f};
    bool idle_ = true;
    engine::Subscription swipeSub_, tapSub_, totalSub_, incSub_, dragSub_, idleSub_;
};
