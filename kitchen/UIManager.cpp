// The level interface: start, panels, plate decoration queue and bar, coin counter.
#include "kitchen/UIManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "kitchen/LevelManager.h"
#include "kitchen/Plate.h"
#include "kitchen/PlateZone.h"
#include "shell/GameManager.h"

#include <fmt/format.h>
#include <string>

// Drives the level's on-screen interface: badge, end panels, decoration queue with its progress
// bar, and coin counter. Start fills in the texts and subscribes to the buttons; the other public
// methods are entry points for the level's progress. SetupDecorationOrder has to run before the
// other decoration calls, because it builds the parallel lists that ShowActiveFruit,
// UpdateDecorationProgress and HideFruitVisual read by zone index. Authored references may be
// unset, and the part that needs one is then skipped. The coin count runs as a routine over
// several frames, guarded by coinAnimating.
PP_DEFINE_TYPE(UIManager)

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field<&UIManager::levelComplete_Panel>("levelComplete_Panel")
        .Field<&UIManager::levelFailed_Panel>("levelFailed_Panel")
        .Field<&UIManager::nextLevel_Button>("nextLevel_Button")
        .Field<&UIManager::retryLevel_Button>("retryLevel_Button")
        .Field<&UIManager::levelSerial_Text>("levelSerial_Text")
        .Field<&UIManager::levelHolderPos>("levelHolderPos")
        .Field<&UIManager::fruitToDecorate>("fruitToDecorate")
        .Field<&UIManager::fruitImageGap>("fruitImageGap")
        .Field<&UIManager::decorationProgressBar_Img>("decorationProgressBar_Img")
        .Field<&UIManager::fruitPointer_Prefab>("fruitPointer_Prefab")
        .Field<&UIManager::coin_Img>("coin_Img")
        .Field<&UIManager::coinShimmer_Img>("coinShimmer_Img")
        .Field<&UIManager::coin_Text>("coin_Text")
        .Field<&UIManager::tutorial_Text>("tutorial_Text");
}

namespace {

// Reads the position in the same space that SetAnchoredPosition writes: the anchored one with a
// RectTransform, the local x and y without. Use the two as a pair, or an icon jumps when its
// position is read and written back.
engine::Vector2 AnchoredPosition(engine::Image& image) {
    engine::RectTransform* rect = image.rectTransform();
    return rect ? rect->anchoredPosition() : engine::Vector2(image.transform()->localPosition());
}

void SetAnchoredPosition(engine::Image& image, const engine::Vector2& position) {
    if (engine::RectTransform* rect = image.rectTransform())
        rect->SetAnchoredPosition(position);
    else
        image.transform()->SetLocalPosition(
            engine::Vector3(position, image.transform()->localPosition().z));
}

} // namespace

void UIManager::Start() {
    ShowLevelStartUI(LevelManager::CurrentLevel());
    ConfigureUIButtons();
    ConfigureDefaultUI();
}

// The subscriptions were made with `this` as their key, so a button that outlives this component
// would otherwise call into a destroyed object.
void UIManager::OnDestroy() {
    // The buttons usually go with the scene in the same breath; unsubscribe from those left.
    if (nextLevel_Button) nextLevel_Button->onClick.UnsubscribeAll(this);
    if (retryLevel_Button) retryLevel_Button->onClick.UnsubscribeAll(this);
}

// -- Start -------------------------------------------------------------------------------------

void UIManager::ShowLevelStartUI(int level) {
    if (!levelSerial_Text) return;
    levelSerial_Text->text = fmt::format("{:02}", level);
    if (engine::Transform* badge = levelSerial_Text->transform()->parent())
        engine::Tween::MoveLocal(badge, engine::Vector3(levelHolderPos, 0.0f), BADGE_SLIDE_DURATION)
            .SetEase(engine::Ease::OutCubic);
}

void UIManager::ConfigureUIButtons() {
    // The engine has no authored click wiring, so the interface wires its own buttons.
    if (nextLevel_Button) nextLevel_Button->onClick.Subscribe(this, &UIManager::OnNextLevelClicked);
    if (retryLevel_Button)
        retryLevel_Button->onClick.Subscribe(this, &UIManager::OnRetryLevelClicked);
}

// Without a live LevelManager the click does nothing; the retry handler follows the same rule.
void UIManager::OnNextLevelClicked() {
    if (LevelManager* level = LevelManager::Instance.get()) level->GotoNextLevel();
}

void UIManager::OnRetryLevelClicked() {
    if (LevelManager* level = LevelManager::Instance.get()) level->RetryLevel();
}

void UIManager::ConfigureDefaultUI() {
    const GameManager* game = GameManager::Instance.get();
    // A scene run without a GameManager shows a balance of 0.
    SetCoinText(game ? game->coinAmount : 0);
}

void UIManager::SetCoinText(int amount) {
    if (coin_Text) coin_Text->text = std::to_string(amount);
}

// -- Panels ------------------------------------------------------------------------------------

void UIManager::ShowLevelCompleteUI() {
    if (levelComplete_Panel) levelComplete_Panel->SetActive(true);
    if (!nextLevel_Button) return;
    engine::Transform* button = nextLevel_Button->transform();
    // The first pulse comes one interval after the panel opens. The lambda holds the button's
    // transform as a plain pointer, so it relies on the repeats ending with the button's object,
    // which is passed as their owner.
    engine::Tween::RepeatingCall(nextLevel_Button->gameObject(), LevelManager::PULSE_INTERVAL,
                                 LevelManager::PULSE_INTERVAL, [button] {
                                     engine::Tween::Pulse(button, LevelManager::PULSE_PEAK,
                                                          LevelManager::PULSE_DURATION);
                                 });
}

void UIManager::ShowLeveFailedUI() {
    if (levelFailed_Panel) levelFailed_Panel->SetActive(true);
}

// -- Plate decoration --------------------------------------------------------------------------

void UIManager::SetupDecorationOrder(const Plate& plate) {
    std::vector<engine::Sprite> zoneSprites;
    // An unset zone still adds an empty sprite, so that index i means the same zone in the
    // sprites, the icons and the markers.
    for (const auto& zone : plate.plateZones)
        zoneSprites.push_back(zone ? zone->fruit_Sprite : engine::Sprite{});
    SetupDecorationOrder(zoneSprites);
}

void UIManager::SetupDecorationOrder(const std::vector<engine::Sprite>& zoneSprites) {
    const int n = static_cast<int>(zoneSprites.size());
    fruitOrder.clear();
    fruitPointers.clear();
    pointerProportions.clear();
    fruitsDecorated = 0;
    // The lists are already cleared here, so after this return ShowActiveFruit refuses each index
    // and UpdateDecorationProgress only fills the bar.
    if (n == 0 || !fruitToDecorate) return;

    // The queue: the template is the first icon; each later one sits a gap further right and
    // shrinks to 1/2, 1/3, ... of the template's scale.
    engine::Image* first = fruitToDecorate.get();
    engine::Transform* queueParent = first->transform()->parent();
    // Position and scale are read once from the template, and each later icon is derived from them
    // and not from its neighbour. With a gap of 100, the third icon (i = 2) stands 200 to the
    // right at a third of the scale.
    const engine::Vector2 firstPosition = AnchoredPosition(*first);
    const engine::Vector3 firstScale = first->transform()->localScale();
    first->sprite = zoneSprites[0];
    first->gameObject()->SetActive(true);
    fruitOrder.push_back(first);
    for (int i = 1; i < n; ++i) {
        engine::Image* icon = engine::Instantiate(first, queueParent);
        SetAnchoredPosition(
            *icon, firstPosition + engine::Vector2(fruitImageGap * static_cast<float>(i), 0.0f));
        icon->sprite = zoneSprites[static_cast<std::size_t>(i)];
        icon->transform()->SetLocalScale(firstScale / static_cast<float>(i + 1));
        icon->gameObject()->SetActive(true);
        fruitOrder.push_back(icon);
    }

    // The bar: one marker per zone at the fraction of the bar where that zone is complete.
    engine::Image* bar = decorationProgressBar_Img.get();
    // Without a bar the queue still works; pointerProportions stays empty, so no zone is ever
    // counted as reached.
    if (!bar) return;
    if (engine::Transform* holder = bar->transform()->parent())
        holder->gameObject()->SetActive(true);
    const engine::RectTransform* barRect = bar->rectTransform();
    const float width = barRect ? barRect->rect().width : 0.0f;
    const engine::Vector2 barPosition = AnchoredPosition(*bar);
    for (int i = 0; i < n; ++i) {
        // A zone's marker stands at the end of its share, hence i + 1: four zones give 0.25, 0.5,
        // 0.75 and 1.
        const float proportion = static_cast<float>(i + 1) / static_cast<float>(n);
        pointerProportions.push_back(proportion);
        // The proportion is stored before this test, so zones are counted even with no marker to
        // show. fruitPointers is then shorter than pointerProportions, which is why
        // UpdateDecorationProgress checks both sizes.
        if (!fruitPointer_Prefab) continue;
        engine::GameObject* marker =
            engine::Instantiate(fruitPointer_Prefab.get(), bar->transform());
        // Measures from the bar's left end, taking barPosition.x as its middle. For a bar at x =
        // 0, 400 wide, with four zones, the markers land at -100, 0, 100 and 200.
        marker->transform()->SetLocalPosition(engine::Vector3(
            barPosition.x - width / 2.0f + width * proportion, barPosition.y, 0.0f));
        if (marker->childCount() > 0)
            if (auto* image = marker->GetChild(0)->GetComponent<engine::Image>())
                image->sprite = zoneSprites[static_cast<std::size_t>(i)];
        fruitPointers.push_back(marker);
    }
}

void UIManager::ShowActiveFruit(int index) {
    // Index 0 is refused because it has no icon before it; the first icon already stands at the
    // front from the setup.
    if (index < 1 || index >= static_cast<int>(fruitOrder.size())) return;
    engine::Image* previous = fruitOrder[static_cast<std::size_t>(index - 1)].get();
    engine::Image* current = fruitOrder[static_cast<std::size_t>(index)].get();
    if (!previous || !current) return;
    // Start values are taken once, and each tween step is computed from them, so nothing
    // accumulates from frame to frame. The icon before should have finished its own move by now,
    // since its present position becomes the new icon's destination.
    const engine::Vector2 p0 = AnchoredPosition(*previous);
    const engine::Vector3 sP = previous->transform()->localScale();
    const engine::Vector2 c0 = AnchoredPosition(*current);
    const engine::Vector3 sC = current->transform()->localScale();
    const engine::Vector2 gap(fruitImageGap, 0.0f);

    engine::UiTween::Fade(previous, 0.0f, 1.0f).SetRealTime();
    engine::Ref<engine::Image> p(previous), c(current);
    engine::Tween::Value(this, 0.0f, 1.0f, 0.5f, [p, c, p0, sP, c0, sC, gap](float v) {
        // The one before slides a gap to the left and shrinks away; the current one takes its
        // place at full scale. The icons after it stay where they are.
        if (p) {
            SetAnchoredPosition(*p, p0 - gap * v);
            p->transform()->SetLocalScale(sP * (1.0f - v));
        }
        if (c) {
            // With the front at x = 0 and this icon at x = 100 and scale 0.5, halfway through (v =
            // 0.5) it is at 50 with scale 0.75. It ends at unit scale, whatever the template's
            // scale was.
            SetAnchoredPosition(*c, c0 + (p0 - c0) * v);
            c->transform()->SetLocalScale(sC + (engine::Vector3(1.0f) - sC) * v);
        }
    });
}

void UIManager::UpdateDecorationProgress(float progress) {
    // fruitsDecorated doubles as the index of the next marker, so each marker pulses once and a
    // falling progress takes none back. With marks at 0.25 and 0.5, a jump to 0.6 counts the first
    // now and the second on the next call.
    const auto reached = static_cast<std::size_t>(fruitsDecorated);
    if (reached < pointerProportions.size() && progress >= pointerProportions[reached]) {
        if (reached < fruitPointers.size() && fruitPointers[reached])
            engine::Tween::Scale(fruitPointers[reached]->transform(),
                                 engine::Vector3(1.1f, 1.1f, 0.0f), 0.3f)
                .SetLoops(2, engine::LoopType::Yoyo);
        fruitsDecorated += 1;
    }
    if (decorationProgressBar_Img) decorationProgressBar_Img->fillAmount = progress;
}

void UIManager::HideFruitVisual() {
    if (decorationProgressBar_Img)
        if (engine::Transform* holder = decorationProgressBar_Img->transform()->parent())
            engine::Tween::Scale(holder, engine::Vector3(0.0f), 0.6f).SetEase(engine::Ease::InBack);
    // The last icon is the one left at the front once the queue has been walked through;
    // ShowActiveFruit has already shrunk the earlier ones to nothing.
    if (!fruitOrder.empty() && fruitOrder.back())
        engine::Tween::Scale(fruitOrder.back()->transform(), engine::Vector3(0.0f), 0.5f)
            .SetEase(engine::Ease::InBack);
}

// -- Coins -------------------------------------------------------------------------------------

void UIManager::ShowCoinAddition(int current, int addition) {
    // A gain that arrives during a count is dropped from the display, not queued.
    if (coinAnimating) return;
    coinAnimating = true;
    StartRoutine(CountCoins(current, addition));
}

engine::Routine UIManager::CountCoins(int current, int addition) {
    const float frame = engine::Time::deltaTime();
    double duration = COIN_COUNT_DURATION;
    // The step is fixed from the first frame's length, spreading the gain over two seconds, and is
    // rounded down. At 0.025 s a frame, a gain of 100 gives 1.25, so 1 a frame: about 80 are
    // counted in 80 frames, and the final SetCoinText supplies the rest.
    int step = static_cast<int>(frame * static_cast<float>(addition) * 0.5f);
    if (step <= 0) {
        // A gain too small to spread over the count shows in one frame.
        step = 1;
        // One coin a frame for as many frames as there are coins: a gain of 10 at 0.025 s lasts
        // 0.25 s. A zero or negative gain makes the duration zero or less, so the loop is skipped
        // and the total appears at once.
        duration = static_cast<double>(frame) * addition;
    }
    int shown = current;
    // Summed in double, so that the rounding of a float sum cannot add or drop a frame.
    double elapsed = 0.0;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        shown += step;
        elapsed += engine::Time::deltaTime();
        SetCoinText(shown);
    }
    SetCoinText(current + addition);
    coinAnimating = false;
    PulseCoinIcon(COIN_PULSE_PEAK, COIN_PULSE_DURATION);
}

bool UIManager::PulseCoinIcon(float peak, float duration) {
    if (!coin_Img || engine::Tween::IsTweening(coin_Img->gameObject())) return false;
    engine::Tween::Pulse(coin_Img->transform(), peak, duration);
    if (coinShimmer_Img) {
        engine::Transform* shine = coinShimmer_Img->transform();
        // Puts the shine back at its starting corner, wherever an earlier sweep left it.
        shine->SetLocalPosition(engine::Vector3(-SHIMMER_OFFSET, SHIMMER_OFFSET, 0.0f));
        engine::Tween::MoveLocal(shine, engine::Vector3(SHIMMER_OFFSET, -SHIMMER_OFFSET, 0.0f),
                                 duration)
            .SetLoops(2);
    }
    return true;
}
