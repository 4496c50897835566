// The balance counter and the bar: counting steps and values, pausing, restarts from the value
// shown, bar timing, catching up, decreases, text styles and rounding.
#include "economy/BarUI.h"
#include "economy/Currency.h"
#include "economy/CurrencyTracker.h"
#include "economy/EconomyTypes.h"

#include "drav/Centralizer.h"
#include "drav/DravTypes.h"
#include "drav/HardData.h"
#include "shell/ShellTypes.h"
#include "shell/SpecialBuildManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/Authored.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs two displays frame by frame in a simulated world and reads back what they show. The tracker
// listens to a balance and counts its text towards a new value in steps over about a second; the
// bar is driven directly by LoadValue and fills at one whole maximum per second. MakeTracker and
// MakeBar build the component together with the text and image it writes to, and Steps moves the
// clock on. Several tests interrupt a running animation to check where the next one starts.
constexpr double FRAME = 1.0 / 60.0;

class DisplaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        DRAV::RegisterTypes();
        RegisterShellTypes();
        RegisterEconomyTypes();
        Reset();
    }
    void TearDown() override {
        Reset();
        engine::Log::SetConsoleEnabled(true);
    }
    // The static state behind the displays outlives the world, so it is cleared on both sides of a
    // test.
    static void Reset() {
        engine::Prefs::Reset();
        engine::ClearSettingRegistriesForTests<DRAV::HardDataRegistry>();
        Currency::ResetForTests();
        SpecialBuildManager::ResetForTests();
        DRAV::Centralizer::ResetForTests();
    }
    void Steps(double seconds) {
        // Adding 1/60 repeatedly gathers rounding error. The small margin stops a sum that ends
        // just short of the target from running one frame too many: 0.5 s is 30 frames.
        for (double t = 0; t < seconds - 1e-9; t += FRAME) world.Step(FRAME);
    }

    // Uses XP because its balance starts at 0, whereas cash would begin with a build's bonus. The
    // lambda takes its own copy of the text pointer.
    CurrencyTracker* MakeTracker(engine::Text*& text) {
        text = engine::GameObject::Create("Balance")->AddComponent<engine::Text>();
        engine::Text* shown = text;
        return testsupport::AddAuthored<CurrencyTracker>(engine::GameObject::Create("Tracker"), [shown](CurrencyTracker& t) {
            t.coinDisplayText = shown;
            t.currencyType = CurrencyType::XP;
        });
    }

    // Steps one frame before returning, so the bar has started by the time a test loads a value;
    // MakeTracker does not step.
    BarUI* MakeBar(BarUI::BarTextStyle style, engine::Text*& text, engine::Image*& image) {
        image = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
        text = engine::GameObject::Create("BarText")->AddComponent<engine::Text>();
        engine::Image* img = image;
        engine::Text* txt = text;
        BarUI* bar = testsupport::AddAuthored<BarUI>(engine::GameObject::Create("BarUI"), [&](BarUI& b) {
            b.barImage = img;
            b.barText = txt;
            b.textStyle = style;
        });
        world.Step(FRAME); // Start
        return bar;
    }

    engine::World world;
    engine::LogCapture log;
};

// Enabling shows the current balance without counting. The 8 earned while disabled go unheard, and
// the text jumps from 12 to 20 when the tracker is enabled again.
TEST_F(DisplaysTest, TrackerShowsTheBalanceAtOnceWhenEnabled) {
    Currency::Transaction(CurrencyType::XP, 12);
    engine::Text* text = nullptr;
    CurrencyTracker* tracker = MakeTracker(text);
    EXPECT_EQ(text->text, "12");
    EXPECT_EQ(tracker->StepCount(), 20);
    tracker->SetEnabled(false);
    Currency::Transaction(CurrencyType::XP, 8);
    Steps(1.5);
    EXPECT_EQ(text->text, "12"); // not listening while disabled
    tracker->SetEnabled(true);
    EXPECT_EQ(text->text, "20");
}

TEST_F(DisplaysTest, TrackerCountsUpInStepsFromTheRealTimeFraction) {
    engine::Text* text = nullptr;
    MakeTracker(text);
    world.Step(FRAME);
    Currency::Transaction(CurrencyType::XP, 7);
    std::vector<int> shown;
    // 90 frames are 1.5 s, longer than the count. With 20 steps for a change of 7, a step moves by
    // 0.35, so no whole number is skipped; repeated values are recorded once.
    for (int i = 0; i < 90; ++i) {
        world.Step(FRAME);
        const int v = std::stoi(text->text);
        if (shown.empty() || shown.back() != v) shown.push_back(v);
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 7);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1); // every value on the way
}

TEST_F(DisplaysTest, TrackerValuesFollowTheFractionAndPauseHoldsThem) {
    engine::Text* text = nullptr;
    CurrencyTracker* tracker = MakeTracker(text);
    Currency::Transaction(CurrencyType::XP, 100);
    Steps(0.5);
    const int half = std::stoi(text->text);
    // Half of the second should show about 50. The range is uneven because the text moves in steps
    // of 5 and lags behind the clock.
    EXPECT_GE(half, 40);
    EXPECT_LE(half, 55);
    tracker->pauseExternal = true;
    Steps(0.1); // the step under way when the pause began still shows its value
    const int held = std::stoi(text->text);
    // One step is 100 / 20 = 5, so the step already under way can add no more than that, plus one
    // for rounding.
    EXPECT_LE(held - half, 6);
    Steps(1.0);
    EXPECT_EQ(std::stoi(text->text), held);
    tracker->pauseExternal = false;
    // By now 1.8 s have passed in all. A clock that had kept running during the pause would
    // already show 100.
    Steps(0.2);
    EXPECT_LT(std::stoi(text->text), 100); // the clock stood still while paused
    Steps(0.6);
    EXPECT_EQ(text->text, "100");
}

TEST_F(DisplaysTest, AChangeDuringACountRestartsFromTheValueShown) {
    engine::Text* text = nullptr;
    MakeTracker(text);
    Currency::Transaction(CurrencyType::XP, 100);
    Steps(0.5);
    const int shownThen = std::stoi(text->text);
    Currency::Transaction(CurrencyType::XP, -100);
    // The balance is back at 0 while the text still stands near 50. The new count starts from that
    // number and then runs down to 0.
    world.Step(FRAME);
    EXPECT_EQ(std::stoi(text->text), shownThen); // no jump back to 0 or on to 100
    Steps(1.2);
    EXPECT_EQ(text->text, "0");
}

TEST_F(DisplaysTest, BarAnimatesAnIncreaseAtItsSpeed) {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    BarUI* bar = MakeBar(BarUI::BarTextStyle::NUMBER, text, image);
    // The third argument skips the animation, which gives a known starting fill of 0.2.
    bar->LoadValue(20, 100, true, true);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.2f);
    EXPECT_EQ(image->imageType, engine::ImageType::Filled);
    bool done = false;
    bar->LoadValue(70, 100, false, true, [&] { done = true; });
    // A change of 50 out of 100 at one maximum per second takes 0.5 s.
    EXPECT_NEAR(bar->timeSpan, 0.5f, 1e-6f);
    Steps(0.25);
    // Halfway through, the fill is 0.2 + 0.25 = 0.45; the tolerance is a little under two frames
    // of movement.
    EXPECT_NEAR(image->fillAmount, 0.45f, 0.03f);
    EXPECT_FALSE(done);
    Steps(0.3);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.7f);
    EXPECT_EQ(text->text, "70");
    // The callback comes at the end of the animation and not when it is started, as the check at
    // halfway shows.
    EXPECT_TRUE(done);
    EXPECT_FALSE(bar->runningRoutine);
}

TEST_F(DisplaysTest, ALoadDuringAnAnimationContinuesFromTheValueReached) {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    BarUI* bar = MakeBar(BarUI::BarTextStyle::NONE, text, image);
    bar->LoadValue(20, 100, true, false);
    bar->LoadValue(50, 100, false, false); // 0.3 s
    Steps(0.15);
    // Worked out from the bar's own start time, because the frames may not land exactly on 0.15 s.
    // At exactly half of 0.3 s it gives 20 + 15 = 35.
    const float reached = 20.0f + 30.0f * (engine::Time::time() - bar->startTime) / 0.3f;
    bar->LoadValue(70, 100, false, false);
    EXPECT_NEAR(bar->valueInitial, reached, 0.01f);
    EXPECT_NEAR(bar->valueInitial, 35.0f, 1.0f);
    // The span is measured from the value reached, about 35 / 100 = 0.35 s. Measured from the old
    // target of 50 it would be 0.2 s.
    EXPECT_NEAR(bar->timeSpan, (70.0f - reached) / 100.0f, 1e-4f);
    Steps(0.5);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.7f);
}

TEST_F(DisplaysTest, ADecreaseJumpsAtOnceAndSaysSoAtOnce) {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    BarUI* bar = MakeBar(BarUI::BarTextStyle::RATIO, text, image);
    bar->LoadValue(80, 100, false, true);
    Steps(0.5); // about 50 shown, on the way to 80
    bool done = false;
    bar->LoadValue(30, 100, false, true, [&] { done = true; });
    // Checked before any step: a decrease finishes inside LoadValue, callback included.
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
    EXPECT_EQ(text->text, "30/100");
    EXPECT_FALSE(bar->runningRoutine);
    Steps(1.0);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f); // the stopped animation does not come back
}

TEST_F(DisplaysTest, TextStylesAndRounding) {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    BarUI* bar = MakeBar(BarUI::BarTextStyle::RATIO, text, image);
    struct Case {
        BarUI::BarTextStyle style;
        float value;
        bool rounding;
        const char* text;
    };
    // Rounding sends halves to the even number: 49.5 gives 50, 2.5 gives 2 and 3.5 gives 4.
    // Without rounding the fraction is printed as it is.
    const Case cases[] = {
        {BarUI::BarTextStyle::RATIO, 49.5f, true, "50/100"}, {BarUI::BarTextStyle::RATIO, 49.5f, false, "49.5/100"},
        {BarUI::BarTextStyle::RATIO, 2.5f, true, "2/100"},   {BarUI::BarTextStyle::NUMBER, 3.5f, true, "4"},
        {BarUI::BarTextStyle::NUMBER, 0.25f, false, "0.25"},
    };
    for (const Case& c : cases) {
        bar->textStyle = c.style;
        // Called directly, so that only the text is tested, without an animation.
        bar->UpdateText(c.value, 100.0f, c.rounding);
        EXPECT_EQ(text->text, c.text);
        EXPECT_TRUE(text->gameObject()->activeSelf());
    }
    // Comes after the table because this style hides the text object and leaves the last string in
    // place.
    bar->textStyle = BarUI::BarTextStyle::NONE;
    bar->UpdateText(1.0f, 100.0f, false);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "0.25"); // untouched
    // A value outside the enum must throw and not pick some style silently.
    bar->textStyle = static_cast<BarUI::BarTextStyle>(9);
    EXPECT_THROW(bar->UpdateText(1.0f, 100.0f, false), std::logic_error);
}

TEST_F(DisplaysTest, AZeroMaximumShowsAnEmptyBar) {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    BarUI* bar = MakeBar(BarUI::BarTextStyle::NUMBER, text, image);
    // 5 / 0 has no usable fraction, so the fill must be 0 and not infinity or a full bar.
    bar->LoadValue(5, 0, true, false);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
}

} // namespace
