// DebugOverlay: the developers' and testers' aids over every scene of QA and marketing builds
// (and of any build run with --debug-menu): a frame-rate readout (frame time and frames per
// second, F1 shows or hides it) and a small corner button opening the test menu, whose
// entries (TestMenuEntries) act on the running game. Clearing the stored settings asks first.
// One overlay survives scene loads; Install makes it when the first scene has loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
class World;
} // namespace engine

namespace TobrinSDK {
class TestABController;
}

namespace app {

class DebugOverlay final : public engine::Component {
    PP_COMPONENT(DebugOverlay, engine::Component)

    static constexpr std::string_view TEMPLATE = "templates/debug_overlay.json";
    static constexpr float READOUT_INTERVAL = 0.5f; // seconds of real time between readings
    static constexpr float ENTRY_GAP = 20.0f;       // canvas units between menu entries

    engine::Ref<engine::Text> fpsText;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::Transform> entryRoot;
    engine::Ref<engine::GameObject> entryTemplate;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> confirmPanel;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::GameObject> abPanelTemplate;

    struct Entry {
        std::string label;
        std::function<void(DebugOverlay&)> action;
    };

    // The overlay in the scenes, or null.
    static DebugOverlay* Instance() { return instance_.get(); }
    // Makes the overlay once the first scene has loaded, when `forced` (--debug-menu) or the
    // build is a QA or marketing build.
    static void Install(engine::World& world, bool forced);
    // The overlay from its template now (tests and Install); null with an error when the
    // template cannot be loaded.
    static DebugOverlay* Create(bool forced);

    void ShowMenu(bool show);
    bool menuShown() const;
    void ShowFrameRate(bool show);
    bool frameRateShown() const;
    void AskToClearSettings();
    void OpenABPanel();
    TobrinSDK::TestABController* abPanel() const { return abPanel_.get(); }
    // The entry labels in menu order.
    std::vector<std::string> EntryLabels() const;
    // Runs the entry with that label as a click would; false when there is none.
    bool Press(std::string_view label);

    // The text of the frame-rate readout for an average frame time.
    static std::string FrameRateText(float secondsPerFrame);

    void Start() override;
    void Update() override;

    static void ResetForTests() { instance_.reset(); }

    static void Reflect(engine::TypeBuilder<DebugOverlay>& t);

private:
    void BuildEntries();
    void Run(const Entry& entry);
    void ClearSettings();

    std::vector<Entry> entries_;
    engine::Ref<TobrinSDK::TestABController> abPanel_;
    bool forced_ = false;
    bool started_ = false;
    float elapsed_ = 0.0f;
    int frames_ = 0;

    static inline engine::Ref<DebugOverlay> instance_;
};

} // namespace app
