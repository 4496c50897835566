// The completion card's entrance: it grows with an ease-out-back (past its size, then back to
// exactly 1) while its graphics fade in, the confetti bursts again as it comes, the coins the
// level paid are written on it, and what would peek out or pulse under it is put away.
#include "kitchen/CompletionCard.h"

#include "KitchenTestSupport.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace kitchentest {
namespace {

class CompletionCardTest : public KitchenTest {
protected:
    // MakeLevel leaves the complete panel inactive and the card sits on that panel, so the
    // entrance waits until a test calls ShowLevelCompleteUI.
    CompletionCardTest() {
        level = MakeLevel();
        engine::Transform* panel = level.completePanel->transform();
        cardPanel = world.CreateGameObject("Card Panel", panel);
        cardPanel->AddComponent<engine::RectTransform>();
        face = cardPanel->AddComponent<engine::Image>();
        face->color = engine::Color(1, 1, 1, 1);
        coins =
            world.CreateGameObject("Coins", cardPanel->transform())->AddComponent<engine::Text>();
        timer = world.CreateGameObject("Timer")->AddComponent<engine::Text>();
        card = AddAuthored<CompletionCard>(level.completePanel, [&](CompletionCard& c) {
            c.scaled = {cardPanel};
            // Only the panel is listed, yet the coins text fades with it: the text is a child of
            // the panel, and the fade test checks both.
            c.faded = {cardPanel};
            c.hideOnShow = {timer->gameObject(), level.tutorial->gameObject()};
            c.confetti = level.confetti;
            c.coinsText = coins;
        });
    }
    // Reads x alone, which stands for the whole scale as long as the card grows evenly on its
    // axes.
    float PanelScale() const { return cardPanel->transform()->localScale().x; }

    Level level;
    engine::GameObject* cardPanel = nullptr;
    engine::Image* face = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* timer = nullptr;
    CompletionCard* card = nullptr;
};

TEST_F(CompletionCardTest, TheScaleCurveOvershootsThenSettlesOnOne) {
    EXPECT_FLOAT_EQ(card->ScaleAt(0.0f), card->fromScale);
    float peak = 0.0f, peakAt = 0.0f;
    // Samples the curve at 101 evenly spaced times, both ends included, and keeps the first
    // highest value.
    for (int i = 0; i <= 100; ++i) {
        const float t = card->duration * float(i) / 100.0f;
        if (card->ScaleAt(t) > peak) {
            peak = card->ScaleAt(t);
            peakAt = t;
        }
    }
    EXPECT_GT(peak, 1.03f) << "it grows past its size";
    // The peak must come after 40 percent of the time but before the end, so that there is a rise
    // and then a way back to 1.
    EXPECT_GT(peakAt, 0.4f * card->duration);
    EXPECT_LT(peakAt, card->duration);
    EXPECT_FLOAT_EQ(card->ScaleAt(card->duration), 1.0f);
    // Times past the duration must hold at 1, so a late frame cannot push the card off its size.
    EXPECT_FLOAT_EQ(card->ScaleAt(card->duration + 1.0f), 1.0f);
}

TEST_F(CompletionCardTest, TheCardGrowsPastItsSizeAndLandsOnItAsItShows) {
    level.ui->ShowLevelCompleteUI();
    EXPECT_FLOAT_EQ(PanelScale(), card->fromScale) << "it starts small, not at full size";
    std::vector<float> scales;
    // World time can be compared with the duration directly because no frame has run before the
    // card shows. The extra 0.2 s lets the last sample settle.
    while (world.time().time < card->duration + 0.2) {
        Step();
        scales.push_back(PanelScale());
    }
    // Frames can step over the exact peak, so this bound is a little lower than the 1.03 asked of
    // the curve itself.
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.02f);
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(scales.begin(), std::max_element(scales.begin(), scales.end())))
        << "it grows without a stutter up to its peak";
}

TEST_F(CompletionCardTest, ItsGraphicsFadeInWithTheirOwnColours) {
    level.ui->ShowLevelCompleteUI();
    // The fade works on the tint and leaves the authored colour alone, which is why the last check
    // finds the colour unchanged.
    EXPECT_EQ(face->tint().a, 0.0f);
    EXPECT_EQ(coins->tint().a, 0.0f);
    // Halfway through, the alpha is only held between 0.2 and 0.8, which leaves room for an eased
    // fade.
    StepSeconds(card->fadeDuration * 0.5);
    EXPECT_GT(face->tint().a, 0.2f);
    EXPECT_LT(face->tint().a, 0.8f);
    StepSeconds(card->fadeDuration);
    EXPECT_EQ(face->tint().a, 1.0f);
    EXPECT_EQ(face->color, engine::Color(1, 1, 1, 1));
}

TEST_F(CompletionCardTest, ItPutsAwayWhatWouldShowUnderItAndStopsItsPulse) {
    level.tutorial->gameObject()->SetActive(true);
    engine::Transform* pulsed = level.tutorial->transform();
    // After ten frames, about 0.17 s, the call has fired and would go on starting pulses. Stopping
    // only the running pulse would not be enough.
    engine::Tween::RepeatingCall(level.tutorial->gameObject(), 0.1f, 0.1f,
                                 [pulsed] { engine::Tween::Pulse(pulsed, 1.1f, 0.1f); });
    Step(10);
    level.ui->ShowLevelCompleteUI();
    EXPECT_FALSE(level.tutorial->gameObject()->activeSelf());
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    // The question goes to the game object, which owns the repeating call, not to the transform
    // that each pulse scales.
    EXPECT_FALSE(engine::Tween::IsTweening(level.tutorial->gameObject()));
}

TEST_F(CompletionCardTest, ItHoldsTheCoinsTheLevelPaidAndTheConfettiBurstsAsItComes) {
    // The amount has to be set before the panel shows, since the text is checked right after the
    // show without a frame between.
    level.driver->coinsPaid = 1000;
    EXPECT_FALSE(level.confetti->isPlaying());
    level.ui->ShowLevelCompleteUI();
    EXPECT_EQ(coins->text, "+1000");
    EXPECT_TRUE(level.confetti->gameObject()->activeSelf());
    EXPECT_TRUE(level.confetti->isEmitting());
}

} // namespace
} // namespace kitchentest
