// InLevelCanvasManager: the level canvas's minimise section. The minimise button raises
// onMiniAction (the peel stage restores the fruit's turn) and swaps the section's initial
// part for its later part.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

class InLevelCanvasManager : public engine::Component {
    PP_COMPONENT(InLevelCanvasManager, engine::Component)

    bool AllowSkip = true; // authored; no step reads it
    // Clicking it calls OnMini (subscribed when the manager is enabled).
    engine::Ref<engine::Button> miniModMinimizeButton;
    // Authored for the level flow, which wires its click; this manager does not.
    engine::Ref<engine::Button> miniModNextButton;
    engine::Ref<engine::GameObject> miniModInitialPart;
    engine::Ref<engine::GameObject> miniModLaterPart;

    engine::Event<> onMiniAction;

    // Skipping a level by watching an ad is not offered.
    static bool skipWithAdModeEnabled() { return false; }

    // The minimise button's handler.
    void OnMini();
    void LoadContinue(bool enable);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<InLevelCanvasManager>& t);
};
