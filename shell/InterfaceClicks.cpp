/*
 * Attaches the click sound to the scene's buttons and toggles from outside. Start collects them
 * and stores each with its subscription, and OnDestroy uses those pairs to detach. Widgets created
 * after Start are not picked up.
 */
#include "shell/InterfaceClicks.h"

#include "shell/GameSound.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

PP_DEFINE_TYPE(InterfaceClicks)

void InterfaceClicks::Reflect(engine::TypeBuilder<InterfaceClicks>&) {}

namespace {

// Gathers across the scene's roots into one list. The comparison is between roots, so leaving out
// the own hierarchy relies on this component sitting on a root object.
template <class T>
void Collect(const engine::GameObject* own, std::vector<T*>& out) {
    for (engine::GameObject* root : engine::World::Current().RootObjects())
        if (root != own) root->GetComponentsInChildren(out, true);
}

} // namespace

void InterfaceClicks::Start() {
    std::vector<engine::Button*> buttons;
    Collect(gameObject(), buttons);
    // The lambda has no owner to unsubscribe by, so the returned subscription is kept.
    for (engine::Button* b : buttons) buttons_.push_back({b, b->onClick.Subscribe([] { GameSound::Click(); })});
    std::vector<engine::Toggle*> toggles;
    Collect(gameObject(), toggles);
    for (engine::Toggle* t : toggles) toggles_.push_back({t, t->onValueChanged.Subscribe([](bool) { GameSound::Click(); })});
}

void InterfaceClicks::OnDestroy() {
    // A button destroyed before this component reads null and is skipped.
    for (auto& [button, subscription] : buttons_)
        if (button) button->onClick.Unsubscribe(subscription);
    for (auto& [toggle, subscription] : toggles_)
        if (toggle) toggle->onValueChanged.Unsubscribe(subscription);
    buttons_.clear();
    toggles_.clear();
}
