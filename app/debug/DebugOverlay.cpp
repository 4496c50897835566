// The debug overlay: frame-rate readout and test menu.
#include "app/debug/DebugOverlay.h"

#include "app/debug/TestMenuEntries.h"
#include "shell/SpecialBuildManager.h"
#include "tobrinsdk/ABMan.h"
#include "tobrinsdk/TestABController.h"

#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// Puts a test menu and a frame-rate readout over the running scenes. Install subscribes to scene
// loads, and Create clones the template, keeps the clone across scene loads and starts it at once.
// Start builds one button per entry from TestMenuEntries and wires the fixed buttons. A click on
// an entry goes through Press, which looks the label up in entries_ and hands the overlay to the
// entry's action, so actions can call back into the menu. Update averages frame times into the
// readout.
PP_DEFINE_TYPE(DebugOverlay)

void DebugOverlay::Reflect(engine::TypeBuilder<DebugOverlay>& t) {
    // The strings are the names the fields are registered under, apart from the C++ identifiers,
    // so renaming a member does not change its registered name.
    t.Field<&DebugOverlay::fpsText>("fpsText")
        .Field<&DebugOverlay::menuButton>("menuButton")
        .Field<&DebugOverlay::menuPanel>("menuPanel")
        .Field<&DebugOverlay::entryRoot>("entryRoot")
        .Field<&DebugOverlay::entryTemplate>("entryTemplate")
        .Field<&DebugOverlay::closeButton>("closeButton")
        .Field<&DebugOverlay::confirmPanel>("confirmPanel")
        .Field<&DebugOverlay::confirmButton>("confirmButton")
        .Field<&DebugOverlay::cancelButton>("cancelButton")
        .Field<&DebugOverlay::abPanelTemplate>("abPanelTemplate");
}

namespace {

bool TestBuild() {
    return SpecialBuildManager::enableUIToggle() || SpecialBuildManager::enableABTestUI();
}

// Clearing first leaves the new action as the button's sole subscriber. A null button is skipped,
// so a template without one still gives a usable overlay.
void Listen(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Subscribe(std::move(action));
}

} // namespace

void DebugOverlay::Install(engine::World& world, bool forced) {
    world.sceneLoaded.Subscribe([forced](const engine::Scene&) {
        // The subscription fires on every scene load, and the Instance check keeps a second
        // overlay from being made while the first lives.
        if (!Instance() && (forced || TestBuild())) Create(forced);
    });
}

DebugOverlay* DebugOverlay::Create(bool forced) {
    std::string error;
    const engine::GameObject* original = engine::Assets::LoadTemplate(std::string(TEMPLATE), error);
    if (!original) {
        engine::Log::Error("The debug overlay cannot be made: {0}", error);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(original);
    engine::DontDestroyOnLoad(copy);
    DebugOverlay* overlay = copy->GetComponent<DebugOverlay>();
    if (!overlay) {
        engine::Log::Error("{0} has no DebugOverlay on its root", TEMPLATE);
        // The copy is already marked to survive scene loads, so it has to be destroyed here or it
        // would stay around without an overlay.
        engine::Destroy(copy);
        return nullptr;
    }
    // Must be set before Start, because BuildEntries reads it to decide on the A/B entry.
    overlay->forced_ = forced;
    instance_ = overlay;
    overlay->Start(); // usable at once, before its first frame
    return overlay;
}

void DebugOverlay::Start() {
    // Create calls Start directly, so a later call has to return here; running twice would add
    // every menu button again.
    if (started_) return;
    started_ = true;
    BuildEntries();
    Listen(menuButton.get(), [this] { ShowMenu(!menuShown()); });
    Listen(closeButton.get(), [this] { ShowMenu(false); });
    Listen(confirmButton.get(), [this] { ClearSettings(); });
    Listen(cancelButton.get(), [this] {
        if (confirmPanel) confirmPanel->SetActive(false);
    });
}

void DebugOverlay::BuildEntries() {
    entries_ = TestMenuEntries(forced_ || SpecialBuildManager::enableABTestUI());
    if (!entryRoot || !entryTemplate) return;
    float top = 0.0f;
    for (const Entry& entry : entries_) {
        engine::GameObject* copy = engine::Instantiate(entryTemplate.get(), entryRoot.get());
        copy->name = entry.label;
        if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) label->text = entry.label;
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            // Entries stack downward from the root, keeping the template's x. With entries 80
            // units high and the gap of 20, they land at y 0, -100 and -200. A copy without a
            // RectTransform takes no space in the stack.
            rect->SetAnchoredPosition({rect->anchoredPosition().x, -top});
            top += rect->rect().height + ENTRY_GAP;
        }
        // The button holds its own copy of the label rather than a reference to the entry, and
        // Press finds the action when clicked.
        Listen(copy->GetComponent<engine::Button>(), [this, label = entry.label] { Press(label); });
    }
}

std::vector<std::string> DebugOverlay::EntryLabels() const {
    std::vector<std::string> labels;
    for (const Entry& e : entries_) labels.push_back(e.label);
    return labels;
}

bool DebugOverlay::Press(std::string_view label) {
    // Labels act as keys: with two equal labels only the first entry could ever run.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.label == label; });
    if (it == entries_.end()) return false;
    engine::Log::Info("Test menu: {0}", it->label);
    it->action(*this);
    return true;
}

void DebugOverlay::ShowMenu(bool show) {
    if (menuPanel) menuPanel->SetActive(show);
    // Hiding the menu also drops an open confirmation, so it cannot linger without its menu or
    // reappear at the next opening.
    if (!show && confirmPanel) confirmPanel->SetActive(false);
}

bool DebugOverlay::menuShown() const { return menuPanel && menuPanel->activeSelf(); }

void DebugOverlay::ShowFrameRate(bool show) {
    // The text's parent is switched, not the text itself, so everything grouped under that parent
    // shows and hides together.
    if (fpsText) fpsText->transform()->parent()->gameObject()->SetActive(show);
}

bool DebugOverlay::frameRateShown() const {
    return fpsText && fpsText->transform()->parent()->gameObject()->activeSelf();
}

void DebugOverlay::AskToClearSettings() {
    if (confirmPanel) confirmPanel->SetActive(true);
}

void DebugOverlay::ClearSettings() {
    ShowMenu(false);
    ClearStoredSettings();
}

void DebugOverlay::OpenABPanel() {
    TobrinSDK::ABMan* ab = TobrinSDK::ABMan::Instance();
    if (!ab) return engine::Log::Warning("Test menu: no A/B module");
    // The panel is made on first use and kept; later openings reuse it, and Init below hands it
    // the entries active at that moment.
    if (!abPanel_ && abPanelTemplate) {
        engine::GameObject* copy = engine::Instantiate(abPanelTemplate.get(), transform());
        abPanel_ = copy->GetComponent<TobrinSDK::TestABController>();
    }
    if (!abPanel_) return engine::Log::Warning("Test menu: the A/B panel cannot be made");
    ShowMenu(false);
    abPanel_->Init([] { engine::Log::Info("A/B test values applied"); }, ab->ActiveEntries());
}

std::string DebugOverlay::FrameRateText(float secondsPerFrame) {
    // Guards the division below; zero or negative time gives dashes.
    if (secondsPerFrame <= 0.0f) return "-- ms  -- fps";
    return fmt::format("{0:.1f} ms  {1:.0f} fps", secondsPerFrame * 1000.0f, 1.0f / secondsPerFrame);
}

void DebugOverlay::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) ShowFrameRate(!frameRateShown());
    // Unscaled time keeps the readout true when the game's time scale changes. The average covers
    // the whole interval: 30 frames adding up to 0.5 s give 0.5 / 30, shown as "16.7 ms  60 fps".
    elapsed_ += engine::Time::unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < READOUT_INTERVAL) return;
    if (fpsText) fpsText->text = FrameRateText(elapsed_ / static_cast<float>(frames_));
    elapsed_ = 0.0f;
    frames_ = 0;
}

} // namespace app
