// The tutorial prompt's hand.
#include "shell/TutorialHand.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Text.h"

PP_DEFINE_TYPE(TutorialHand)

void TutorialHand::Reflect(engine::TypeBuilder<TutorialHand>& t) {
    t.Field<&TutorialHand::prompt>("prompt")
        .Field<&TutorialHand::animator>("animator")
        .Field<&TutorialHand::dragPrompt>("dragPrompt")
        .Field<&TutorialHand::dragParameter>("dragParameter");
}

bool TutorialHand::ShowsDrag() const {
    return !prompt || prompt->text == dragPrompt;
}

// Read every frame: the level driver rewrites the prompt's text without telling anyone.
void TutorialHand::Update() {
    if (animator) animator->SetBool(dragParameter, ShowsDrag());
}
