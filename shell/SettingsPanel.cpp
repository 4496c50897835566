/*
 * Runs the settings panel: opening it pauses the game, closing it resumes. Awake hides the panel
 * and Start connects the buttons and toggles; the gear, the resume button and Escape all end in
 * Open or Close, which share the open_ flag. Each toggle handler stores its new value first, then
 * plays the click and redraws the switches from the stored settings. OnDestroy detaches the
 * handlers and releases a pause still held.
 */
#include "shell/SettingsPanel.h"

#include "tobrinsdk/GDPRMan.h"

#include "shell/GamePause.h"
#include "shell/GameSettings.h"
#include "shell/GameSound.h"

#include "engine/core/FieldCodec.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

PP_DEFINE_TYPE(SettingsPanel)

void SettingsPanel::Reflect(engine::TypeBuilder<SettingsPanel>& t) {
    t.Field<&SettingsPanel::gearButton>("gearButton")
        .Field<&SettingsPanel::panel>("panel")
        .Field<&SettingsPanel::resumeButton>("resumeButton")
        .Field<&SettingsPanel::privacyButton>("privacyButton")
        .Field<&SettingsPanel::soundToggle>("soundToggle")
        .Field<&SettingsPanel::musicToggle>("musicToggle")
        .Field<&SettingsPanel::hapticsToggle>("hapticsToggle")
        .Field<&SettingsPanel::soundState>("soundState")
        .Field<&SettingsPanel::musicState>("musicState")
        .Field<&SettingsPanel::hapticsState>("hapticsState");
}

void SettingsPanel::Awake() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::Start() {
    if (gearButton) gearButton->onClick.Subscribe(this, &SettingsPanel::OnGear);
    if (resumeButton) resumeButton->onClick.Subscribe(this, &SettingsPanel::OnResume);
    if (privacyButton) privacyButton->onClick.Subscribe(this, &SettingsPanel::OnPrivacy);
    if (soundToggle) soundToggle->onValueChanged.Subscribe(this, &SettingsPanel::OnSound);
    if (musicToggle) musicToggle->onValueChanged.Subscribe(this, &SettingsPanel::OnMusic);
    if (hapticsToggle) hapticsToggle->onValueChanged.Subscribe(this, &SettingsPanel::OnHaptics);
    // Brings the authored toggles and labels in line with the stored settings from the start.
    ShowSwitches();
}

void SettingsPanel::OnDestroy() {
    if (gearButton) gearButton->onClick.UnsubscribeAll(this);
    if (resumeButton) resumeButton->onClick.UnsubscribeAll(this);
    if (privacyButton) privacyButton->onClick.UnsubscribeAll(this);
    if (soundToggle) soundToggle->onValueChanged.UnsubscribeAll(this);
    if (musicToggle) musicToggle->onValueChanged.UnsubscribeAll(this);
    if (hapticsToggle) hapticsToggle->onValueChanged.UnsubscribeAll(this);
    // Destroyed while open, for example by a scene change, the panel would otherwise leave the
    // game paused, because Close will no longer run.
    if (open_) GamePause::Resume();
}

void SettingsPanel::Update() {
    // Runs while paused too: Update goes on at a time scale of 0.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (open_)
        Close();
    else
        Open();
}

void SettingsPanel::Open() {
    // A second call while open does nothing, so each Pause is matched by one Resume. The flag is
    // separate from the panel object, so the pairing holds even when no panel is assigned.
    if (open_) return;
    open_ = true;
    // Refreshed before the panel appears, because the settings may have changed since it was last
    // shown.
    ShowSwitches();
    if (panel) panel->SetActive(true);
    GamePause::Pause();
    GameSound::Click();
}

void SettingsPanel::Close() {
    if (!open_) return;
    open_ = false;
    if (panel) panel->SetActive(false);
    GamePause::Resume();
    // Clicking here rather than in OnResume gives Escape the same sound as the button.
    GameSound::Click();
}

void SettingsPanel::OnGear() { Open(); }
void SettingsPanel::OnResume() { Close(); }

// Copies the stored settings to the widgets and writes nothing back.
void SettingsPanel::ShowSwitches() {
    const bool sound = GameSettings::SoundActive();
    const bool music = GameSettings::MusicActive();
    const bool haptics = GameSettings::HapticActive();
    // Set without notifying: a raised onValueChanged would call OnSound, which calls this function
    // again.
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(sound);
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(music);
    if (hapticsToggle) hapticsToggle->SetIsOnWithoutNotify(haptics);
    if (soundState) soundState->text = sound ? "ON" : "OFF";
    if (musicState) musicState->text = music ? "ON" : "OFF";
    if (hapticsState) hapticsState->text = haptics ? "ON" : "OFF";
}

void SettingsPanel::OnSound(bool on) {
    // Must come before ApplySettings, which reads the stored value. Switching off stores false,
    // ApplySettings then disables effects, and the click finds no usable system.
    GameSettings::SoundActive().SetValue(on);
    GameSound::ApplySettings();
    GameSound::Click(); // heard only when switched on
    ShowSwitches();
}

void SettingsPanel::OnMusic(bool on) {
    GameSettings::MusicActive().SetValue(on);
    GameSound::ApplySettings();
    // Depends on the sound switch and not on music, so it is heard even as the music goes off.
    GameSound::Click();
    ShowSwitches();
}

// Needs no ApplySettings: GameSound::Pulse reads the haptics switch each time it is called.
void SettingsPanel::OnHaptics(bool on) {
    GameSettings::HapticActive().SetValue(on);
    GameSound::Click();
    ShowSwitches();
}

void SettingsPanel::OnPrivacy() {
    // The consent dialog is a panel of its own: the game resumes under it, as at its start.
    Close();
    TobrinSDK::GDPRMan::RequestGDPRFlow();
}
