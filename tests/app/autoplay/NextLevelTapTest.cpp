// The next-level tap: where a finger taps a button (the middle of its rect on screen, only
// while the button can take it), and the bot pressing the completion panel's button through
// the pointer: down and up at its middle, so the interface's own event pass clicks it, only
// once the level has ended and the panel shows, and again if the panel stays up.
#include "app/autoplay/ButtonTap.h"
#include "app/autoplay/PeelBot.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace app::autoplay {
namespace {

using engine::Input;
using engine::Vector2;

constexpr double FRAME = 1.0 / 60.0;

// A canvas scaled from 1080x1920 (matched to the height) with a completion panel, hidden,
// and its next-level button low in the middle: 560x160 units, its centre 30 % up the screen.
struct PanelScene {
    explicit PanelScene(int width = 1080, int height = 1920) : screen(static_cast<float>(width), static_cast<float>(height)) {
        engine::Screen::Set(width, height);
        Input::Reset();
        world.AddHook(engine::FramePhase::Input, [this] { Input::Poll(world.time().realtimeSinceStartup); });
        engine::GameObject* canvas = world.CreateGameObject("canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
        canvas->AddComponent<engine::Canvas>();
        panel = world.CreateGameObject("Level Complete Panel", canvas->transform());
        auto* panelRect = panel->AddComponent<engine::RectTransform>();
        panelRect->anchorMin = Vector2(0.0f);
        panelRect->anchorMax = Vector2(1.0f);
        panelRect->sizeDelta = Vector2(0.0f);
        engine::GameObject* buttonObject = world.CreateGameObject("Next Level Button", panel->transform());
        rect = buttonObject->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = Vector2(0.5f, 0.3f);
        rect->sizeDelta = Vector2(560.0f, 160.0f);
        buttonObject->AddComponent<engine::Image>();
        button = buttonObject->AddComponent<engine::Button>();
        button->onClick.Subscribe([this] {
            ++clicks;
            if (onClick) onClick();
        });
        panel->SetActive(false);
    }
    ~PanelScene() {
        Input::Reset();
        engine::Screen::Reset();
    }

    // The level as the game would show it: ended or not, the button while the panel is up.
    LevelReader Reader() {
        return [this] {
            LevelView view;
            view.ended = ended;
            if (panel->activeInHierarchy()) view.nextButton = TapPoint(button, screen);
            return std::optional<LevelView>(view);
        };
    }

    // Runs `frames` frames; the pointer's place at each press.
    std::vector<Vector2> Run(int frames) {
        std::vector<Vector2> presses;
        for (int i = 0; i < frames; ++i) {
            world.Step(FRAME);
            if (Input::GetPointerDown()) presses.push_back(Input::pointerPosition());
        }
        return presses;
    }

    engine::World world;
    Vector2 screen;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Button* button = nullptr;
    bool ended = false;
    int clicks = 0;
    std::function<void()> onClick;
};

PeelBot MakeBot(PanelScene& scene) {
    return PeelBot(scene.world, 1, [] { return std::optional<FruitView>(); }, [] { return 0.0f; }, PeelBot::Settings{},
                   scene.Reader());
}

// -- Where to tap --------------------------------------------------------------------------------

TEST(ButtonTapTest, TapsTheMiddleOfTheRectWhateverTheScreen) {
    for (const auto& [width, height, expected] :
         {std::tuple{1080, 1920, Vector2(540.0f, 576.0f)}, std::tuple{720, 1280, Vector2(360.0f, 384.0f)}}) {
        PanelScene scene(width, height);
        scene.panel->SetActive(true);
        scene.rect->SetAnchoredPosition({0.0f, 0.0f});
        const std::optional<Vector2> point = TapPoint(scene.button, scene.screen);
        ASSERT_TRUE(point) << width << "x" << height;
        EXPECT_NEAR(point->x, expected.x, 0.5f) << width << "x" << height;
        EXPECT_NEAR(point->y, expected.y, 0.5f) << width << "x" << height;
    }
}

TEST(ButtonTapTest, AScaledButtonKeepsItsMiddle) {
    PanelScene scene;
    scene.panel->SetActive(true);
    scene.rect->pivot = Vector2(0.0f); // scaled about its corner, the middle moves
    scene.rect->transform()->SetLocalScale(engine::Vector3(1.5f));
    const std::array<Vector2, 4> corners = scene.rect->GetScreenCorners();
    const std::optional<Vector2> point = TapPoint(scene.button, scene.screen);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, (corners[0].x + corners[2].x) * 0.5f, 0.5f);
    EXPECT_NEAR(point->y, (corners[0].y + corners[2].y) * 0.5f, 0.5f);
    EXPECT_TRUE(scene.rect->ContainsScreenPoint(*point));
}

TEST(ButtonTapTest, NoTapWhileTheButtonCannotTakeIt) {
    struct Case {
        std::string name;
        std::function<void(PanelScene&)> set;
    };
    const std::vector<Case> cases{
        {"the panel hidden", [](PanelScene&) {}},
        {"the button hidden", [](PanelScene& s) { s.button->gameObject()->SetActive(false); }},
        {"not interactable", [](PanelScene& s) { s.button->SetInteractable(false); }},
        {"the component disabled", [](PanelScene& s) { s.button->SetEnabled(false); }},
        {"off the screen", [](PanelScene& s) { s.rect->SetAnchoredPosition({0.0f, -1000.0f}); }},
    };
    for (const Case& c : cases) {
        PanelScene scene;
        if (c.name != "the panel hidden") scene.panel->SetActive(true);
        c.set(scene);
        EXPECT_FALSE(TapPoint(scene.button, scene.screen)) << c.name;
    }
    EXPECT_FALSE(TapPoint(nullptr, {1080.0f, 1920.0f}));
}

// -- The bot's tap -------------------------------------------------------------------------------

TEST(NextLevelTapTest, TheBotClicksTheButtonThroughThePointerOnceThePanelShows) {
    PanelScene scene;
    PeelBot bot = MakeBot(scene);
    bot.Install();
    scene.onClick = [&scene] { scene.panel->SetActive(false); }; // the next level takes the panel away

    scene.panel->SetActive(true); // shown while the level runs: not the bot's to press
    EXPECT_TRUE(scene.Run(60).empty());
    scene.panel->SetActive(false);
    scene.ended = true; // the level ends; the panel comes two seconds later
    EXPECT_TRUE(scene.Run(120).empty());
    EXPECT_EQ(bot.input().pendingCount(), 0u);

    scene.panel->SetActive(true);
    const std::vector<Vector2> presses = scene.Run(180);
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_EQ(bot.nextLevelTaps(), 1);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_NEAR(presses[0].x, 540.0f, 0.5f);
    EXPECT_NEAR(presses[0].y, 576.0f, 0.5f);
    EXPECT_FALSE(Input::GetPointer()); // lifted
}

TEST(NextLevelTapTest, TapsAgainWhileThePanelStaysUp) {
    PanelScene scene;
    PeelBot bot = MakeBot(scene);
    bot.Install();
    scene.ended = true;
    scene.panel->SetActive(true);
    // Up at 0, taps once the card has settled (1.5 s) and then every 1.5 s: 1.5, 3.0 and 4.5
    // within five seconds.
    ASSERT_EQ(PeelBot::Settings{}.panelSettleSeconds, 1.5);
    EXPECT_EQ(scene.Run(300).size(), 3u);
    EXPECT_EQ(scene.clicks, 3);
    EXPECT_EQ(bot.nextLevelTaps(), 3);
}

TEST(NextLevelTapTest, AButtonThatTakesNoClicksIsNotTapped) {
    PanelScene scene;
    PeelBot bot = MakeBot(scene);
    bot.Install();
    scene.ended = true;
    scene.panel->SetActive(true);
    scene.button->SetInteractable(false);
    EXPECT_TRUE(scene.Run(120).empty());
    scene.button->SetInteractable(true);
    EXPECT_EQ(scene.Run(120).size(), 1u); // tapped 1.5 s after it can take the click
    EXPECT_EQ(scene.clicks, 1);
}

} // namespace
} // namespace app::autoplay
