// UIManager: the level interface. The level badge slides in at start, the buttons of the
// completion and failure panels are wired to the level driver, the coin counter counts up a
// gain, and during plate decoration the queue of produce icons and the progress bar with one
// marker per zone follow the plate. One per level scene, reached as
// LevelManager::Instance->uiManager. Panels and the tutorial text are expected inactive in the
// scene until they are needed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class Plate;

class UIManager : public engine::Component {
    PP_COMPONENT(UIManager, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> levelComplete_Panel;
    engine::Ref<engine::GameObject> levelFailed_Panel;
    engine::Ref<engine::Button> nextLevel_Button; // on the completion panel
    engine::Ref<engine::Button> retryLevel_Button;
    engine::Ref<engine::Text> levelSerial_Text; // its parent is the level badge
    engine::Vector2 levelHolderPos{0.0f};       // the badge's local position after its slide
    engine::Ref<engine::Image>
        fruitToDecorate;          // the first queue icon, and the template of the rest
    float fruitImageGap = 100.0f; // spacing of the queue's icons, interface units
    engine::Ref<engine::Image> decorationProgressBar_Img; // filled; its parent holds the whole bar
    engine::Ref<engine::GameObject>
        fruitPointer_Prefab;                    // a zone marker; its first child is an image
    engine::Ref<engine::Image> coin_Img;        // the counter's icon, where flying coins aim
    engine::Ref<engine::Image> coinShimmer_Img; // the shine that sweeps over the icon
    engine::Ref<engine::Text> coin_Text;        // the counter
    engine::Ref<engine::Text> tutorial_Text;    // the level driver's prompt

    // -- State ---------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::Image>> fruitOrder;         // the queue, one icon per zone
    std::vector<engine::Ref<engine::GameObject>> fruitPointers; // the bar's markers, one per zone
    std::vector<float> pointerProportions; // bar fraction at which each marker is reached
    std::int32_t fruitsDecorated = 0;      // markers reached so far
    bool coinAnimating = false;            // the counter is counting up

    static constexpr float BADGE_SLIDE_DURATION = 0.5f;
    static constexpr float COIN_COUNT_DURATION = 2.0f;
    static constexpr float COIN_PULSE_PEAK = 1.2f;
    static constexpr float COIN_PULSE_DURATION = 0.2f;
    static constexpr float SHIMMER_OFFSET = 47.0f; // the shine sweeps from (-47, 47) to (47, -47)

    // -- Start, in this order ------------------------------------------------------------------
    // The badge shows the level with at least two digits ("07") and slides to levelHolderPos.
    void ShowLevelStartUI(int level);
    // Next-level and retry clicks go to the level driver.
    void ConfigureUIButtons();
    // The counter shows the balance.
    void ConfigureDefaultUI();

    // -- Panels --------------------------------------------------------------------------------
    // Shows the completion panel; the next-level button pulses every 1.5 s from 1.5 s on.
    void ShowLevelCompleteUI();
    void ShowLeveFailedUI();

    // -- Plate decoration ----------------------------------------------------------------------
    // The queue and the bar's markers for the plate's zones, each showing its produce's icon.
    void SetupDecorationOrder(const Plate& plate);
    // The same for zones showing these sprites, in zone order.
    void SetupDecorationOrder(const std::vector<engine::Sprite>& zoneSprites);
    // Icon `index` (from 1) takes the place of the one before it, which slides out and fades.
    void ShowActiveFruit(int index);
    // Fills the bar to `progress` in [0, 1]; the next marker pulses when it is reached (at most
    // one per call).
    void UpdateDecorationProgress(float progress);
    // Shrinks the bar and the last icon away.
    void HideFruitVisual();

    // -- Coins ---------------------------------------------------------------------------------
    // Counts the counter up from `current` by `addition` over about 2 s, then pulses the icon.
    // Ignored while a count runs.
    void ShowCoinAddition(int current, int addition);
    // Pulses the coin icon to `peak` times unit scale and back, `duration` each way, and sweeps
    // the shine over it twice in `duration` each; false (and nothing) while the icon animates.
    bool PulseCoinIcon(float peak, float duration);

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    engine::Routine CountCoins(int current, int addition);
    void SetCoinText(int amount);
    void OnNextLevelClicked();
    void OnRetryLevelClicked();
};
