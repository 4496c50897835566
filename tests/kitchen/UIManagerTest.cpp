// The level interface: the level badge, the coin counter's count-up, the completion panel's
// button pulse, and the decoration queue and bar.
#include "KitchenTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace kitchentest {
namespace {

// The tests call the level's interface directly and read its texts, positions, scales and running
// tweens after a measured number of frames. The first group covers the badge, the coin count and
// the button pulse. The decoration group builds a template icon, a bar and a marker in its
// fixture, and SetupDecorationOrder must run before progress or the active icon can be changed.
// Text is set at once, while movement needs stepped time.
TEST_F(KitchenTest, TheBadgeShowsTheLevelWithAtLeastTwoDigitsAndSlidesIn) {
    const std::pair<int, const char*> cases[] = {{1, "01"}, {7, "07"}, {12, "12"}, {123, "123"}};
    Level level = MakeLevel();
    // No frame passes between these calls, so each text must be set inside the call, and each new
    // slide starts on top of the one before. Only the last has to end at the badge's place.
    for (const auto& [number, shown] : cases) {
        level.ui->ShowLevelStartUI(number);
        EXPECT_EQ(level.ui->levelSerial_Text->text, shown);
    }
    StepSeconds(0.5);
    // The label's parent is what slides, so the position is read from there and not from the text.
    const engine::Vector3 badge =
        level.ui->levelSerial_Text->transform()->parent()->localPosition();
    EXPECT_NEAR(badge.x, 40.0f, 1e-3f);
    EXPECT_NEAR(badge.y, -60.0f, 1e-3f);
}

TEST_F(KitchenTest, AtStartTheInterfaceShowsTheStoredLevelAndBalance) {
    MakeGame(6, 4321);
    Level level = MakeLevel();
    Step();
    EXPECT_EQ(level.ui->levelSerial_Text->text, "06");
    EXPECT_EQ(level.ui->coin_Text->text, "4321");
}

// The step is the gain spread over two seconds of frames, cut to a whole number but at least 1. A
// gain of 1000 over 120 frames is 8.33, so 8. A gain of 100 would be 0.83, so it becomes 1 and the
// count ends after 100 frames, before the two seconds are up.
struct CountCase {
    const char* name;
    int addition;
    int step;   // per frame at 60 frames per second
    int frames; // of counting, the last showing the exact total
};

class CoinCountTest : public KitchenTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinCountTest, TheCounterCountsUpInStepsForTwoSecondsThenShowsTheTotal) {
    const CountCase& c = GetParam();
    Level level = MakeLevel();
    Step(); // a frame of 1/60 s: the step is taken from it
    level.ui->ShowCoinAddition(500, c.addition);
    std::vector<int> shown;
    // The limit of 1000 frames ends the loop if the counter never stops; the assertion on the
    // number of frames then fails.
    while (level.ui->coinAnimating && shown.size() < 1000) {
        Step();
        shown.push_back(std::stoi(level.ui->coin_Text->text));
    }
    ASSERT_EQ(static_cast<int>(shown.size()), c.frames);
    EXPECT_EQ(shown.back(), 500 + c.addition);
    // The last frame is left out because it may jump. For 1000 the 119th frame shows 500 + 952 =
    // 1452, and the 120th shows 1500 rather than 1460.
    for (std::size_t i = 0; i + 1 < shown.size(); ++i)
        EXPECT_EQ(shown[i], 500 + c.step * static_cast<int>(i + 1)) << "frame " << i + 1;
    EXPECT_TRUE(engine::Tween::IsTweening(level.ui->coin_Img->transform()))
        << "the icon pulses at the end";
}

INSTANTIATE_TEST_SUITE_P(Additions, CoinCountTest,
                         ::testing::Values(CountCase{"Thousand", 1000, 8, 120},
                                           CountCase{"One", 1, 1, 1},
                                           CountCase{"Hundred", 100, 1, 100}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KitchenTest, AGainWhileTheCounterCountsIsNotShownButTheFirstCountEnds) {
    Level level = MakeLevel();
    Step();
    level.ui->ShowCoinAddition(0, 1000);
    // Ten frames are well inside the count, so the second gain arrives while the first is still
    // being shown.
    Step(10);
    level.ui->ShowCoinAddition(1000, 1000);
    StepSeconds(2.5);
    EXPECT_FALSE(level.ui->coinAnimating);
    // The second call would have led to 2000, so 1000 shows that it neither replaced nor extended
    // the running count.
    EXPECT_EQ(level.ui->coin_Text->text, "1000");
}

TEST_F(KitchenTest, TheNextLevelButtonPulsesEveryOneAndAHalfSecondsOnceThePanelShows) {
    Level level = MakeLevel();
    level.ui->ShowLevelCompleteUI();
    EXPECT_TRUE(level.completePanel->activeSelf());
    engine::Transform* button = level.nextButton->transform();
    // The checks fall at 1.4, 1.55, 1.8 and 3.1 s. The pulses run from 1.5 to 1.7 s and from 3.0
    // to 3.2 s, so they read before, during, after and during again. Changing one wait moves all
    // the later checks.
    StepSeconds(1.4);
    EXPECT_FALSE(engine::Tween::IsTweening(button));
    StepSeconds(0.15);
    EXPECT_TRUE(engine::Tween::IsTweening(button));
    StepSeconds(0.25);
    EXPECT_FALSE(engine::Tween::IsTweening(button)) << "a pulse is 0.1 s out and 0.1 s back";
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-5f);
    StepSeconds(1.3);
    EXPECT_TRUE(engine::Tween::IsTweening(button)) << "the second pulse from 3 s";
}

// -- Decoration ----------------------------------------------------------------------------------

class DecorationTest : public KitchenTest {
protected:
    static constexpr float BAR_WIDTH = 300.0f;
    static constexpr float GAP = 80.0f;

    // The icon is the template for the queue, and its place (10, 5) and scale 1 are the base for
    // the expected values. The bar sits under an inactive holder so that a test can see the holder
    // being switched on. The marker keeps its image on a child, which is where the zone's sprite
    // is looked for.
    DecorationTest() {
        level = MakeLevel();
        engine::Transform* queue = world.CreateGameObject("Queue")->transform();
        auto* icon = engine::GameObject::Create("Icon", queue)->AddComponent<engine::Image>();
        icon->gameObject()->AddComponent<engine::RectTransform>()->SetAnchoredPosition(
            {10.0f, 5.0f});
        icon->transform()->SetLocalScale(engine::Vector3(1.0f));
        engine::GameObject* holder = world.CreateGameObject("Bar Holder");
        holder->SetActive(false);
        engine::GameObject* barObject = engine::GameObject::Create("Bar", holder->transform());
        auto* rect = barObject->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {BAR_WIDTH, 20.0f};
        rect->SetAnchoredPosition({0.0f, -30.0f});
        auto* bar = barObject->AddComponent<engine::Image>();
        marker = world.CreateGameObject("Marker");
        engine::GameObject::Create("Marker Icon", marker->transform())
            ->AddComponent<engine::Image>();
        level.ui->fruitToDecorate = icon;
        level.ui->fruitImageGap = GAP;
        level.ui->decorationProgressBar_Img = bar;
        level.ui->fruitPointer_Prefab = marker;
    }

    // Three zones whose sprites are told apart by their pixels per unit.
    static std::vector<engine::Sprite> Sprites() {
        std::vector<engine::Sprite> sprites(3);
        for (int i = 0; i < 3; ++i)
            sprites[static_cast<std::size_t>(i)].pixelsPerUnit = float(i + 1);
        return sprites;
    }

    Level level;
    engine::GameObject* marker = nullptr;
};

TEST_F(DecorationTest, ThreeZonesQueueThreeShrinkingIconsAndPlaceMarkersAtThirdsOfTheBar) {
    level.ui->SetupDecorationOrder(Sprites());
    ASSERT_EQ(level.ui->fruitOrder.size(), 3u);
    ASSERT_EQ(level.ui->fruitPointers.size(), 3u);
    EXPECT_TRUE(
        level.ui->decorationProgressBar_Img->transform()->parent()->gameObject()->activeSelf());
    // For the three zones the icons stand at x = 10, 90 and 170 with scales 1, 1/2 and 1/3.
    // Markers are placed from the bar's centre, so a width of 300 puts them at -50, 50 and 150,
    // the last on the bar's right end.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Image* icon = level.ui->fruitOrder[k].get();
        EXPECT_EQ(icon->sprite.pixelsPerUnit, float(i + 1));
        EXPECT_NEAR(icon->rectTransform()->anchoredPosition().x, 10.0f + GAP * float(i), 1e-4f);
        EXPECT_NEAR(icon->transform()->localScale().x, 1.0f / float(i + 1), 1e-6f);
        EXPECT_NEAR(level.ui->pointerProportions[k], float(i + 1) / 3.0f, 1e-6f);
        engine::GameObject* m = level.ui->fruitPointers[k].get();
        EXPECT_EQ(m->transform()->parent(), level.ui->decorationProgressBar_Img->transform());
        EXPECT_NEAR(m->transform()->localPosition().x,
                    -BAR_WIDTH / 2 + BAR_WIDTH * float(i + 1) / 3.0f, 1e-3f);
        // The marker is a child of the bar, yet its height equals the bar's own anchored y of -30.
        EXPECT_NEAR(m->transform()->localPosition().y, -30.0f, 1e-4f);
        EXPECT_EQ(m->GetChild(0)->GetComponent<engine::Image>()->sprite.pixelsPerUnit,
                  float(i + 1));
    }
}

TEST_F(DecorationTest, EachCallReachesAtMostOneMarkerAndTheLastPulsesAtFullProgress) {
    level.ui->SetupDecorationOrder(Sprites());
    // A progress of 0.2 is below the first mark at 1/3. After that full progress is repeated, and
    // each call takes one more marker even though all three are already passed. The fifth call
    // shows that the count stops at 3.
    const std::pair<float, int> steps[] = {{0.2f, 0}, {1.0f, 1}, {1.0f, 2}, {1.0f, 3}, {1.0f, 3}};
    for (const auto& [progress, reached] : steps) {
        level.ui->UpdateDecorationProgress(progress);
        EXPECT_EQ(level.ui->fruitsDecorated, reached) << progress;
        // The fill follows the progress at once and does not wait for markers that are still to be
        // reached.
        EXPECT_EQ(level.ui->decorationProgressBar_Img->fillAmount, progress);
    }
    EXPECT_TRUE(engine::Tween::IsTweening(level.ui->fruitPointers[2]->transform()))
        << "the third marker pulses";
}

TEST_F(DecorationTest, TheNextIconTakesThePlaceOfThePreviousAtFullScale) {
    level.ui->SetupDecorationOrder(Sprites());
    engine::Image* previous = level.ui->fruitOrder[0].get();
    engine::Image* current = level.ui->fruitOrder[1].get();
    engine::Image* after = level.ui->fruitOrder[2].get();
    // Icon 0 goes from x = 10 to -70 and shrinks to nothing, icon 1 goes from 90 to 10 and grows
    // from 1/2 to 1, and icon 2 stays at 170.
    level.ui->ShowActiveFruit(1);
    StepSeconds(0.55);
    EXPECT_NEAR(previous->rectTransform()->anchoredPosition().x, 10.0f - GAP, 1e-3f);
    EXPECT_NEAR(previous->transform()->localScale().x, 0.0f, 1e-5f);
    EXPECT_NEAR(current->rectTransform()->anchoredPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(current->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(after->rectTransform()->anchoredPosition().x, 10.0f + 2 * GAP, 1e-3f)
        << "later icons stay";
    // The fade lasts longer than the move, so it is checked separately, at 1.05 s in all.
    StepSeconds(0.5);
    EXPECT_NEAR(previous->color.a, 0.0f, 1e-5f) << "faded out over 1 s";
}

} // namespace
} // namespace kitchentest
