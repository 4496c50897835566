// TutorialHand: the hand over the tutorial prompt, showing what the prompt asks for. Its
// animator plays a finger dragging across the screen while the prompt asks for a drag
// (`dragPrompt`) and a finger pressing and holding for any other prompt (the kitchen's touch
// prompts), through the animator's bool `dragParameter`. It lives on a child of the prompt, so
// it shows, hides and pulses with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Animator;
class Text;
} // namespace engine

class TutorialHand : public engine::Component {
    PP_COMPONENT(TutorialHand, engine::Component)

    engine::Ref<engine::Text> prompt;
    engine::Ref<engine::Animator> animator;
    std::string dragPrompt = "DRAG TO PEEL";
    std::string dragParameter = "drag";

    // True when the prompt asks for a drag.
    bool ShowsDrag() const;

    void Update() override;

    static void Reflect(engine::TypeBuilder<TutorialHand>& t);
};
