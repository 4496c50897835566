// The level driver: the level-start report and prompt, the tutorial prompt's states and pulse,
// completion after the last action, and the next-level and retry buttons.
#include "KitchenTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "knife/LevelDriverLink.h"

#include <algorithm>

namespace kitchentest {
namespace {

constexpr const char* PEEL = "DRAG TO PEEL";
constexpr const char* TOUCH = "TOUCH SCREEN TO INTERACT";

// True only while the scale is moving. A timer that waits for the next pulse does not count, which
// the pulse test below relies on.
bool Pulsing(const engine::Text* element) {
    return engine::Tween::IsTweening(element->transform());
}

TEST_F(KitchenTest, TheLevelStartIsReportedAndTheTouchPromptFollowsTwoSecondsLater) {
    MakeGame(3);
    Level level = MakeLevel();
    Step();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Info, "<b>Level Started:    </b><color=yellow>03</color>"));
    // Comparing the whole list also proves that nothing else was reported. The log line pads the
    // level to two digits, the report does not.
    EXPECT_EQ(publisher->calls, std::vector<std::string>{"LevelStarted 3 0 -"});
    // With the first frame this makes 115 frames, or 1.92 s. The next 0.2 s bring it to 2.12 s, so
    // the two checks stand on either side of the 2 s delay.
    StepSeconds(1.9);
    EXPECT_FALSE(level.tutorial->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(level.driver->tutorialShowing);
    EXPECT_TRUE(level.tutorial->gameObject()->activeSelf());
    EXPECT_EQ(level.tutorial->text, TOUCH);
}

struct PromptCase {
    const char* name;
    const char* first;
    const char* second;
};

class PromptTest : public KitchenTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, TheFirstMessageStaysUntilThePromptIsHidden) {
    const PromptCase& c = GetParam();
    // No frame is stepped in this test, so the level's own prompt, due at 2 s, cannot get in the
    // way.
    Level level = MakeLevel();
    // Through the link, as the knife and the peel stage reach the driver.
    LevelDriverLink::ShowTutorial(c.first);
    LevelDriverLink::ShowTutorial(c.second);
    EXPECT_EQ(level.tutorial->text, c.first);
    // Hiding is what frees the prompt; until then the second message is dropped, not kept for
    // later.
    LevelDriverLink::HideTutorial();
    EXPECT_FALSE(level.tutorial->gameObject()->activeSelf());
    LevelDriverLink::ShowTutorial(c.second);
    EXPECT_EQ(level.tutorial->text, c.second);
}

// Both orders are run, so neither message can win by its content: the one that came first stays.
INSTANTIATE_TEST_SUITE_P(Messages, PromptTest,
                         ::testing::Values(PromptCase{"PeelFirst", PEEL, TOUCH},
                                           PromptCase{"TouchFirst", TOUCH, PEEL}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KitchenTest, AfterTheLevelIsCompleteNoPromptComesUpButOneAlreadyUpStays) {
    Level level = MakeLevel();
    level.driver->ShowTutorial(PEEL);
    level.driver->LevelComplete();
    EXPECT_TRUE(level.tutorial->gameObject()->activeSelf())
        << "completion does not hide the prompt";
    // The old prompt has to go first, or the flag and the element would still be on and the checks
    // below would say nothing about new prompts.
    level.driver->HideTutorial();
    for (const char* message : {PEEL, TOUCH}) {
        level.driver->ShowTutorial(message);
        EXPECT_FALSE(level.driver->tutorialShowing) << message;
        EXPECT_FALSE(level.tutorial->gameObject()->activeSelf()) << message;
    }
}

TEST_F(KitchenTest, HidingWithoutAPromptChangesAndCancelsNothing) {
    Level level = MakeLevel();
    engine::Transform* element = level.tutorial->transform();
    element->SetLocalScale(engine::Vector3(0.5f));
    // This tween belongs to no prompt. A hide that did its work regardless would cancel it and set
    // the scale to 1, as hiding a real prompt does.
    engine::Tween::Scale(element, engine::Vector3(2.0f), 1.0f);
    level.driver->HideTutorial();
    EXPECT_TRUE(Pulsing(level.tutorial));
    EXPECT_EQ(element->localScale(), engine::Vector3(0.5f));
    EXPECT_FALSE(level.tutorial->gameObject()->activeSelf());
}

TEST_F(KitchenTest, ThePromptPulsesEveryOneAndAHalfSecondsAndHidingRestartsTheTimer) {
    Level level = MakeLevel();
    StepSeconds(2.1); // the level's own prompt came up at 2 s; its first pulse would come at 3.5 s
    ASSERT_TRUE(level.driver->tutorialShowing);
    level.driver->HideTutorial();
    level.driver->ShowTutorial(PEEL);
    // This reaches about 3.5 s, when the old timer was due. The new one is due at 2.1 + 1.5 = 3.6
    // s, which the next 0.15 s pass.
    StepSeconds(1.4);
    EXPECT_FALSE(Pulsing(level.tutorial)) << "the old timer is gone";
    StepSeconds(0.15);
    EXPECT_TRUE(Pulsing(level.tutorial)) << "the first pulse comes 1.5 s after the new prompt";
    // The pulse has only just begun, so the element must already be growing.
    EXPECT_GT(level.tutorial->transform()->localScale().x, 1.0f);

    level.driver->HideTutorial();
    EXPECT_EQ(level.tutorial->transform()->localScale(), engine::Vector3(1.0f))
        << "hiding resets the scale";
    EXPECT_FALSE(Pulsing(level.tutorial));
}

class ListLengthTest : public KitchenTest, public ::testing::WithParamInterface<int> {};

// Runs for lists of one and three entries. With one, the loop below is skipped and the first
// completion ends the level; with three, two completions must leave it open.
TEST_P(ListLengthTest, TheLevelCompletesWhenTheLastEntryCompletes) {
    const int entries = GetParam();
    MakeGame(3);
    Level level = MakeLevel(entries);
    Step();
    for (int i = 1; i < entries; ++i) {
        LevelDriverLink::ActionCompleted();
        EXPECT_FALSE(level.driver->levelEnd) << "after action " << i;
    }
    LevelDriverLink::ActionCompleted();
    EXPECT_TRUE(level.driver->levelEnd);
    // The serial ends at the length of the list, one past the last index.
    EXPECT_EQ(level.actions->currentActionSerial, entries);
    EXPECT_TRUE(level.confetti->gameObject()->activeSelf());
    EXPECT_TRUE(level.confetti->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Entries, ListLengthTest, ::testing::Values(1, 3));

TEST_F(KitchenTest, CompletionReportsTheLevelPlayedStoresTheNextAndShowsThePanelTwoSecondsLater) {
    GameManager* game = MakeGame(3);
    Level level = MakeLevel();
    Step();
    LevelDriverLink::ActionCompleted();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Info, "<b>Level Completed:    </b><color=green>03</color>"));
    // The report must carry the level just played, 3, although the manager has already moved on to
    // 4.
    EXPECT_EQ(publisher->calls.back(), "LevelCompleted 3 0 -");
    EXPECT_EQ(game->currentLevel, 4);
    EXPECT_EQ(engine::Prefs::GetInt("level"), 4);

    // The panel waits for 2 s after the completion, so it is checked at 1.9 s and at 2.1 s.
    StepSeconds(1.9);
    EXPECT_FALSE(level.completePanel->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(level.completePanel->activeSelf());
}

TEST_F(KitchenTest, ACompletionAfterTheLastActionIsIgnored) {
    Level level = MakeLevel();
    Step();
    LevelDriverLink::ActionCompleted();
    LevelDriverLink::ActionCompleted();
    // Counted instead of compared as a whole, because the level start is in the list too. No game
    // was made here, and the level is then reported as 1.
    EXPECT_EQ(std::count(publisher->calls.begin(), publisher->calls.end(), "LevelCompleted 1 0 -"),
              1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ActionCompleted after the last action"));
    // The second call must not move the serial on to 2, past the end of the list.
    EXPECT_EQ(level.actions->currentActionSerial, 1);
}

struct ButtonCase {
    const char* name;
    bool completeFirst; // the level was completed before the press
    bool retry;         // the retry button, else next level
    int scene;          // loaded at the end of the frame (level 5 of 5)
    const char* restartLine;
};

class ButtonTest : public KitchenTest, public ::testing::WithParamInterface<ButtonCase> {};

// Level 5 is the last of five. Completing it first makes the next button lead round to scene 1,
// while retry loads scene 5 again.
TEST_P(ButtonTest, NextAndRetryCancelEveryPulseAndLoadTheLevelScene) {
    const ButtonCase& c = GetParam();
    MakeGame(5);
    Level level = MakeLevel();
    Step();
    level.driver->ShowTutorial(PEEL);
    if (c.completeFirst) LevelDriverLink::ActionCompleted();
    // Shown directly, so that the next button pulses in both cases without waiting for the delay
    // after a completion.
    level.ui->ShowLevelCompleteUI();
    // Goes past the 1.5 s that the prompt waits for its first pulse. Both pulses must be running,
    // or the count of zero below would prove nothing.
    StepSeconds(1.6);
    ASSERT_TRUE(engine::Tween::IsTweening(level.nextButton->transform()));
    ASSERT_TRUE(Pulsing(level.tutorial));

    (c.retry ? level.retryButton : level.nextButton)->onClick.Invoke();
    // Checked before the next frame because the scene loads at the end of it, and a tween left
    // over could act on elements of the scene being left.
    EXPECT_EQ(engine::Tween::Manager().activeCount(), 0) << "before the scene changes";
    Step();
    EXPECT_EQ(loads, std::vector<int>{c.scene});
    // Compared with the flag rather than just expected, so the next button is also shown not to
    // log a restart.
    EXPECT_EQ(
        log.Contains(engine::LogType::Info, "<b>Level Restarted:    </b><color=#ee82ee>05</color>"),
        c.retry);
    // A null line means that the case expects no restart report, and the check is skipped.
    if (c.restartLine) {
        EXPECT_EQ(publisher->calls.back(), c.restartLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTest,
    ::testing::Values(ButtonCase{"NextAfterCompletion", true, false, 1, nullptr},
                      ButtonCase{"RetryBeforeCompletion", false, true, 5, "LevelRestarted 5 0 -"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KitchenTest, AFailedLevelIsReportedAndTakesNoMorePrompts) {
    // Level 12 lies beyond the five level scenes, so this also shows that the report carries the
    // level number and not a scene index.
    MakeGame(12);
    Level level = MakeLevel();
    level.driver->LevelFailed();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Info, "<b>Level Failed:    </b><color=red>12</color>"));
    EXPECT_EQ(publisher->calls.back(), "LevelFailed 12 0 -");
    level.driver->ShowTutorial(TOUCH);
    EXPECT_FALSE(level.driver->tutorialShowing);
}

} // namespace
} // namespace kitchentest
