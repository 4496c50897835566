// The level canvas's minimise section.
#include "shell/InLevelCanvasManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"

PP_DEFINE_TYPE(InLevelCanvasManager)

void InLevelCanvasManager::Reflect(engine::TypeBuilder<InLevelCanvasManager>& t) {
    t.Field<&InLevelCanvasManager::AllowSkip>("AllowSkip")
        .Field<&InLevelCanvasManager::miniModMinimizeButton>("miniModMinimizeButton")
        .Field<&InLevelCanvasManager::miniModNextButton>("miniModNextButton")
        .Field<&InLevelCanvasManager::miniModInitialPart>("miniModInitialPart")
        .Field<&InLevelCanvasManager::miniModLaterPart>("miniModLaterPart");
}

// Listeners run before the swap, so they still find the section's parts as they were before the
// click.
void InLevelCanvasManager::OnMini() {
    if (!onMiniAction.empty()) onMiniAction.Invoke();
    if (miniModInitialPart) miniModInitialPart->SetActive(false);
    if (miniModLaterPart) miniModLaterPart->SetActive(true);
}

// Touches the later part only. After OnMini has hidden the initial part, LoadContinue(false)
// leaves both hidden.
void InLevelCanvasManager::LoadContinue(bool enable) {
    if (miniModLaterPart) miniModLaterPart->SetActive(enable);
}

// The engine has no authored click wiring, so the manager wires its own button.
void InLevelCanvasManager::OnEnable() {
    if (miniModMinimizeButton) miniModMinimizeButton->onClick.Subscribe(this, &InLevelCanvasManager::OnMini);
}

// Undoes the subscription made in OnEnable. Without it, each disable and enable would add another
// one, and a single click would then run OnMini twice.
void InLevelCanvasManager::OnDisable() {
    if (miniModMinimizeButton) miniModMinimizeButton->onClick.Unsubscribe(this, &InLevelCanvasManager::OnMini);
}
