// SettingsPanel: the gear button of the level interface and the panel it opens. The panel
// pauses the game while it shows (GamePause) and resumes it when closed; Escape opens and
// closes it too. Its toggles switch sound, music and haptics, stored as GameSettings and
// applied to the audio system at once. Built as a template (templates/settings_panel.json),
// one entry at the end of each level scene. A panel still open when its scene goes resumes
// the game, so a pause never outlives the panel that made it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
class Toggle;
} // namespace engine

class SettingsPanel : public engine::Component {
    PP_COMPONENT(SettingsPanel, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Ref<engine::Button> gearButton;     // opens the panel
    engine::Ref<engine::GameObject> panel;      // shown while open
    engine::Ref<engine::Button> resumeButton;   // closes it
    engine::Ref<engine::Button> privacyButton;  // closes it and opens the consent choices
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> hapticsToggle;
    engine::Ref<engine::Text> soundState;       // "ON" / "OFF" beside each toggle
    engine::Ref<engine::Text> musicState;
    engine::Ref<engine::Text> hapticsState;

    bool isOpen() const { return open_; }
    void Open();
    void Close();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SettingsPanel>& t);

private:
    void ShowSwitches();
    void OnGear();
    void OnResume();
    void OnPrivacy();
    void OnSound(bool on);
    void OnMusic(bool on);
    void OnHaptics(bool on);

    bool open_ = false;
};
