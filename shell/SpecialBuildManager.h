// SpecialBuildManager: marks the build as production, marketing or QA and derives the cheats
// of the non-production flavours (a generous starting balance, spending that costs nothing)
// and a pair of on-screen debug texts. One manager survives scene loads; a later duplicate
// destroys its own object at creation. Main thread only.
#pragma once

#include "shell/BuildType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Camera;
class Text;
} // namespace engine

class SpecialBuildManager : public engine::Component {
    PP_COMPONENT(SpecialBuildManager, engine::Component)

    BuildType buildType = BuildType::PRODUCTION;
    engine::Ref<engine::Text> txt1; // optional: Log1 appends to it
    engine::Ref<engine::Text> txt2; // optional: Log2 replaces its text
    // Clicking it calls OnUIToggleButton (subscribed at creation).
    engine::Ref<engine::Button> uiToggleButton;
    std::int32_t uilayer = 0; // a layer mask offered to interface code

    static inline engine::Ref<SpecialBuildManager> instance;
    // Cameras and a number each, for interface code; no step of the game fills it. Entries
    // are weak, so a camera that goes leaves an entry that reads null.
    static inline std::vector<std::pair<engine::Ref<engine::Camera>, std::int32_t>> camdic;

    // -- Flavour queries (false / the production values without a manager) -------------------
    static bool enableUIToggle();
    static bool disableCoinReduction();
    static bool allLevelUnlocked();
    // The starting cash balance: 100 without a manager, 5000 in marketing and QA builds.
    static std::int32_t initialCoinBonus();
    static bool enableABTestUI();
    static bool uiDisabled() { return uiDisabled_; }
    static void SetUiDisabled(bool value) { uiDisabled_ = value; }

    // -- Debug texts (nothing happens without the manager or the text) -----------------------
    static void Log1(const std::string& s); // appends to txt1
    static void Log2(const std::string& s); // replaces txt2's text

    // Flips uiDisabled.
    void OnUIToggleButton();

    void Awake() override;
    void OnDestroy() override;

    // Tests only: no manager, uiDisabled false, camdic empty.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<SpecialBuildManager>& t);

private:
    // True when a manager exists and its build type is one of these.
    static bool BuildIsOneOf(std::initializer_list<BuildType> types);

    static inline bool uiDisabled_ = false;
};
