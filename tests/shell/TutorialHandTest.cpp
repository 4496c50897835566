// The tutorial prompt's hand, with the shipped controller: it drags while the prompt asks for
// a drag and presses and holds for the kitchen's touch prompt, following the prompt's text.
#include "shell/TutorialHand.h"

#include "ShellTestSupport.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"

namespace shelltest {
namespace {

class TutorialHandTest : public ShellTest {
protected:
    TutorialHandTest() {
        engine::RegisterAnimTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Assets::Reset();
        prompt = world.CreateGameObject("Tutorial Prompt")->AddComponent<engine::Text>();
        prompt->text = "DRAG TO PEEL";
        engine::GameObject* handObject = world.CreateGameObject("Hand", prompt->transform());
        animator = handObject->AddComponent<engine::Animator>();
        std::string error;
        auto controller = engine::Assets::Load<engine::AnimatorController>(
            "anims/tutorial_hand.controller.json", error);
        EXPECT_TRUE(controller) << error;
        animator->SetController(controller);
        hand = AddAuthored<TutorialHand>(handObject, [this](TutorialHand& h) {
            h.prompt = prompt;
            h.animator = animator;
        });
    }
    ~TutorialHandTest() override {
        engine::Assets::Reset();
        engine::Application::Reset();
    }

    engine::Text* prompt = nullptr;
    engine::Animator* animator = nullptr;
    TutorialHand* hand = nullptr;
};

TEST_F(TutorialHandTest, TheHandDragsForTheDragPromptAndHoldsForATouchPrompt) {
    Step(3);
    EXPECT_TRUE(animator->IsInState("Drag"));
    // The drag moves the hand across: its x changes over a stroke.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100; ++i) {
        Step();
        lo = std::min(lo, hand->transform()->localPosition().x);
        hi = std::max(hi, hand->transform()->localPosition().x);
    }
    EXPECT_GT(hi - lo, 200.0f);

    prompt->text = "TOUCH SCREEN TO INTERACT";
    Step(3);
    EXPECT_TRUE(animator->IsInState("Hold"));
    prompt->text = "DRAG TO PEEL";
    Step(3);
    EXPECT_TRUE(animator->IsInState("Drag"));
}

} // namespace
} // namespace shelltest
