// InterfaceClicks: gives the buttons and toggles of its scene a click sound (GameSound::Click)
// without their owners knowing: at Start it subscribes to every Button and Toggle of the
// scene's objects outside its own hierarchy (the settings panel clicks for itself), and it
// lets go of them when destroyed. On the settings panel's template, so every level scene has it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class Toggle;
} // namespace engine

class InterfaceClicks : public engine::Component {
    PP_COMPONENT(InterfaceClicks, engine::Component)

    // The buttons and toggles that click, for tests and the curious.
    int subscribed() const { return int(buttons_.size() + toggles_.size()); }

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<InterfaceClicks>& t);

private:
    std::vector<std::pair<engine::Ref<engine::Button>, engine::Subscription>> buttons_;
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::Subscription>> toggles_;
};
