// The peel stage: the bar and its markers, the timer, the stars and their animations, the
// completion with its hand-over to the level, and the minimise action.
#include "KnifeTestSupport.h"

#include "knife/LevelDriverLink.h"
#include "knife/PeelGameManager.h"
#include "knife/RotationSpeedManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "shell/InLevelCanvasManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace knifetest {
namespace {

using engine::GameObject;
using engine::LogType;

// Counts the level driver's calls.
class CountingDriver : public engine::Component, public ILevelDriver {
    PP_COMPONENT(CountingDriver, engine::Component)
    int hides = 0;
    // Goes up once for each hand-over to the level, so a value above 1 in a single peel would mean
    // the level was advanced twice.
    int completions = 0;
    std::vector<std::string> shows;
    void HideTutorial() override { ++hides; }
    void ShowTutorial(const std::string& message) override { shows.push_back(message); }
    void ActionCompleted() override { ++completions; }
};
PP_DEFINE_TYPE(CountingDriver)

std::shared_ptr<engine::AnimatorController> StarController() {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": {"go": "trigger"}, "states": [{"name": "Shown"}]})"), "star", error);
    // A parse failure shows up here with its message, and the null controller is still returned.
    EXPECT_TRUE(controller) << error;
    return controller;
}

// Holds a stage with its fruit, peeler, turning stand and level driver. No frame has run when a
// test begins, so most tests take one step first to let the stage begin before they change the
// progress.
class PeelStageTest : public KnifeTest {
protected:
    // A quarter is exact in binary, so 48 frames add up to exactly 12 seconds and the star limits
    // can be tested on the frame they fall on.
    static constexpr double DT = 0.25; // whole seconds are whole frames

    PeelStageTest() {
        fruit = AddAuthored<PeelableController>(world.CreateGameObject("fruit"), [](PeelableController& p) {
            // Progress is measured against this count, so a share of 0.5 stands for 100 and the
            // first percent for 2.
            p.targetCount = 200.0f;
            p.vertexGroupList.emplace_back(0, 0, 0, 0.15f);
        });
        peeler = world.CreateGameObject("peeler")->AddComponent<MeshPeeler>();
        stand = world.CreateGameObject("stand")->transform();
        rotation = AddAuthored<RotationSpeedManager>(world.CreateGameObject("rotation"),
                                                     [this](RotationSpeedManager& r) { r.rotationTarget = stand; });
        level = world.CreateGameObject("level");
        driver = level->AddComponent<CountingDriver>();
        // The stage has no field for the driver and finds it through this link, so it has to be
        // attached before a peel completes.
        LevelDriverLink::Attach(driver);
        MakeStage();
    }

    engine::RectTransform* Element(const std::string& name) {
        return world.CreateGameObject(name)->AddComponent<engine::RectTransform>();
    }
    engine::Animator* Star(const std::string& name) {
        auto* star = world.CreateGameObject(name)->AddComponent<engine::Animator>();
        star->SetController(StarController());
        return star;
    }
    // Kept apart from the constructor so that a test that loads a new scene can build the stage
    // again. The stage component comes last because its fields point at everything made above it.
    void MakeStage() {
        bar = Element("bar")->gameObject()->AddComponent<engine::Image>();
        timeText = Element("time")->gameObject()->AddComponent<engine::Text>();
        starText = Element("stars")->gameObject()->AddComponent<engine::Text>();
        // These texts are markers: as long as they can be read back, the stage has not written to
        // the labels.
        timeText->text = "authored time";
        starText->text = "authored stars";
        m1 = Element("m1");
        m2 = Element("m2");
        m3 = Element("m3");
        // The heights of the markers differ on purpose. The stage is expected to bring all three
        // to the 40 of m1, which could not be seen if they started level.
        m1->SetAnchoredPosition({0.0f, 40.0f});
        m2->SetAnchoredPosition({5.0f, -5.0f});
        stars = {Star("star1"), Star("star2"), Star("star3")};
        winItem = world.CreateGameObject("win");
        winItem->SetActive(false);
        canvas = world.CreateGameObject("canvas")->AddComponent<InLevelCanvasManager>();
        stage = AddAuthored<PeelGameManager>(world.CreateGameObject("stage"), [this](PeelGameManager& g) {
            g.progressSlider = bar;
            g.timeText = timeText;
            g.starText = starText;
            g.m1 = m1;
            g.m2 = m2;
            g.m3 = m3;
            g.star1 = stars[0];
            g.star2 = stars[1];
            g.star3 = stars[2];
            g.uiDisableOnWinItem = winItem;
            g.inLevelCanvasMan = canvas;
        });
    }
    // Turns a share of the bar into the peeler's own count, so fruit and peeler must both belong
    // to the current scene when it is called.
    void SetProgress(float share) { peeler->currentProgress = share * fruit->targetCount; }
    // Which stars' "go" trigger is set (and not consumed: the controller has no transition).
    std::vector<bool> Fired() const {
        return {stars[0]->GetBool("go"), stars[1]->GetBool("go"), stars[2]->GetBool("go")};
    }

    PeelableController* fruit = nullptr;
    MeshPeeler* peeler = nullptr;
    engine::Transform* stand = nullptr;
    RotationSpeedManager* rotation = nullptr;
    GameObject* level = nullptr;
    CountingDriver* driver = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* starText = nullptr;
    engine::RectTransform *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
    std::vector<engine::Animator*> stars;
    GameObject* winItem = nullptr;
    InLevelCanvasManager* canvas = nullptr;
    PeelGameManager* stage = nullptr;
};

TEST_F(PeelStageTest, TheMarkersSitAtSeventyAndEightyFivePercentAndTheEndOfTheRange) {
    // The range starts at 17 and is 595 wide, which puts the markers at 433.5, 522.75 and 612. No
    // frame has run yet, so they are placed while the stage wakes.
    EXPECT_FLOAT_EQ(m1->anchoredPosition().x, 17.0f + 595.0f * 0.7f);
    EXPECT_FLOAT_EQ(m2->anchoredPosition().x, 17.0f + 595.0f * 0.85f);
    EXPECT_FLOAT_EQ(m3->anchoredPosition().x, 612.0f);
    for (engine::RectTransform* m : {m1, m2, m3}) EXPECT_FLOAT_EQ(m->anchoredPosition().y, 40.0f);
}

TEST_F(PeelStageTest, BeforeTheFirstPercentOnlyTheBarMoves) {
    Step(1, DT);
    SetProgress(0.009f);
    // Two seconds pass at 1.8 of 200, just under the first percent. The clock must not start, so
    // levelStartTime keeps its -1 and the rating stays at its best.
    Step(8, DT);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.009f);
    EXPECT_EQ(timeText->text, "authored time");
    EXPECT_EQ(starText->text, "authored stars");
    EXPECT_EQ(stage->timingStars(), 3);
    EXPECT_EQ(stage->timeString(), "Excellent!");
    EXPECT_FLOAT_EQ(stage->levelStartTime, -1.0f);
}

TEST_F(PeelStageTest, TheFirstFrameAtOnePercentShowsZeroSecondsAndThreeStars) {
    Step(1, DT);
    SetProgress(0.01f);
    Step(1, DT);
    EXPECT_EQ(timeText->text, "0 sec ");
    EXPECT_EQ(starText->text, "3");
    // The start is a time of the world's clock, which has already moved on, and so it differs from
    // the -1 of a stage that has not started.
    EXPECT_GT(stage->levelStartTime, 0.0f);
    EXPECT_EQ(Fired(), (std::vector<bool>{false, false, false})) << "the first update, 0 to 3, fires nothing";
    // Six frames make 1.5 seconds. The text and timeSpent both drop the fraction and give 1.
    Step(6, DT);
    EXPECT_EQ(timeText->text, "1 sec ");
    EXPECT_FLOAT_EQ(stage->timeSpent(), 1.0f);
}

// -- Completion times ------------------------------------------------------------------------

struct TimingCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    std::string name;
    int frames;     // from the first percent to completion
    double seconds; // per frame
    int stars;
    std::string timeString;
    std::string timeText;
};

// PeelStageTest already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class CompletionTimingTest : public PeelStageTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(CompletionTimingTest, TheCompletionTimeDecidesTheStars) {
    const TimingCase& c = GetParam();
    // A longer frame is cut to this limit. It is raised to a full second so that the case with 1.0
    // second frames is timed in full.
    world.time().maximumDeltaTime = 1.0f;
    Step(1, DT);
    SetProgress(0.5f);
    // This frame sees the first percent and starts the clock at zero. The remaining frames less
    // one, then the completing frame, make the elapsed time exactly frames times seconds.
    Step(1, c.seconds);
    Step(c.frames - 1, c.seconds);
    SetProgress(1.0f);
    Step(1, c.seconds);
    EXPECT_TRUE(stage->progressComplete);
    EXPECT_NEAR(stage->levelCompletionTime, c.frames * c.seconds, 1e-3);
    EXPECT_EQ(stage->timingStars(), c.stars);
    EXPECT_EQ(stage->timeString(), c.timeString);
    EXPECT_EQ(timeText->text, c.timeText);
    EXPECT_EQ(starText->text, std::to_string(c.stars));

    // If the clock ran on, the 11.9 second case would reach 31.9 seconds and fall from three stars
    // to one, so this catches a rating that is not frozen at completion.
    Step(40, 0.5); // twenty seconds later
    EXPECT_EQ(timeText->text, c.timeText) << "the texts keep the completion time";
    EXPECT_EQ(stage->timingStars(), c.stars);
}

// The cases sit on both sides of each limit. 119 frames of 0.1 are 11.9 seconds and keep three
// stars, while 48 of 0.25 are exactly 12 and give two; 23.75 seconds keep two and exactly 24 give
// one. A limit therefore belongs to the lower rating.
INSTANTIATE_TEST_SUITE_P(Times, CompletionTimingTest,
                         ::testing::Values(TimingCase{"Below12", 119, 0.1, 3, "Excellent!", "11 sec "},
                                           TimingCase{"At12", 48, 0.25, 2, "Awesome!", "12 sec "},
                                           TimingCase{"Below24", 95, 0.25, 2, "Awesome!", "23 sec "},
                                           TimingCase{"At24", 96, 0.25, 1, "Great!", "24 sec "},
                                           TimingCase{"Long", 90, 1.0, 1, "Great!", "90 sec "}),
                         [](const auto& p) { return p.param.name; });

// -- Stars -------------------------------------------------------------------------------------

TEST_F(PeelStageTest, EachFallingStarFiresItsIcon) {
    Step(1, DT);
    SetProgress(0.5f);
    Step(1, DT);
    // The frame before this one started the clock, so these 47 frames are the time spent.
    Step(47, DT); // 11.75 s
    EXPECT_EQ(Fired(), (std::vector<bool>{false, false, false}));
    Step(1, DT); // 12 s
    EXPECT_EQ(Fired(), (std::vector<bool>{false, false, true}));
    Step(48, DT); // 24 s
    // The icon that fires is the one just above the new count: star3 on the fall to two, star2 on
    // the fall to one. The earlier trigger is still set, which is why both read true.
    EXPECT_EQ(Fired(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(starText->text, "1");
}

TEST_F(PeelStageTest, AStallFromThreeStraightToOneFiresOnlyTheSecondStar) {
    // Without the higher limit the 25 second frame would be cut short and the count would not jump
    // past two.
    world.time().maximumDeltaTime = 30.0f;
    Step(1, DT);
    SetProgress(0.5f);
    Step(1, DT);
    Step(1, 25.0);
    // Only the new count matters: falling to one fires star2, and star3 is passed over because no
    // update ever saw a count of two.
    EXPECT_EQ(Fired(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(stage->lastTimeStarUpdated, 1);
}

// -- Completion --------------------------------------------------------------------------------

TEST_F(PeelStageTest, CompletionBrakesTheFruitAndHandsOverToTheLevelOneSecondLaterOnce) {
    int raised = 0;
    // The event is static and belongs to no stage, so the handler can be added before the first
    // frame.
    PeelGameManager::OnPeelCompleted.Subscribe([&] { ++raised; });
    Step(1, 0.05);
    EXPECT_TRUE(PeelGameManager::GameInProgress()) << "set when the stage begins";

    SetProgress(1.0f);
    // The event, the tutorial's hiding and the brake all belong to the completing frame; only the
    // driver's ActionCompleted waits.
    Step(1, 0.05);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(PeelGameManager::GameInProgress());
    EXPECT_EQ(driver->hides, 1);
    EXPECT_EQ(driver->completions, 0);
    EXPECT_TRUE(world.routines().IsRunning(rotation->rotationBreaker)) << "the fruit slows to a stop";
    Step(20, 0.05); // one second
    // One second into the brake the ratio is 0.4, which fits an even rise to 1 over 2.5 seconds.
    EXPECT_NEAR(rotation->dampingRatio, 0.4f, 1e-3f);

    // Another second with the bar still full shows that completion does not repeat while the
    // progress stays at its end.
    Step(20, 0.05);
    EXPECT_EQ(driver->completions, 1);
    EXPECT_EQ(raised, 1) << "completion is raised once";
    EXPECT_EQ(driver->hides, 1);
}

TEST_F(PeelStageTest, TheLevelMovesOnOneSecondAfterCompletion) {
    Step(1, 0.05);
    SetProgress(1.0f);
    Step(1, 0.05);
    // The checks stand at 0.85 and 1.05 seconds, clear of the one second mark, so rounding in the
    // sum of 0.05 steps cannot decide the result.
    Step(17, 0.05); // 0.85 s after the completion frame
    EXPECT_EQ(driver->completions, 0);
    Step(4, 0.05); // 1.05 s
    EXPECT_EQ(driver->completions, 1);
}

TEST_F(PeelStageTest, TheEndKeyCompletesAtOnceWithZeroSeconds) {
    Step(1, DT);
    // The progress is left at zero, so the clock has never started. The key has to fill the bar
    // itself and give a time of 0 instead of one reckoned from the -1 start.
    PressKey(engine::KeyCode::End);
    Step(1, DT);
    EXPECT_TRUE(stage->progressComplete);
    EXPECT_FLOAT_EQ(stage->levelCompletionTime, 0.0f);
    EXPECT_EQ(stage->timeString(), "Excellent!");
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(timeText->text, "0 sec ");
}

TEST_F(PeelStageTest, WithoutAGameInProgressCompletionLeavesTheFruitTurning) {
    Step(1, DT);
    // This has to follow the first frame, because the stage sets the flag when it begins and would
    // overwrite an earlier value.
    PeelGameManager::SetGameInProgress(false);
    SetProgress(1.0f);
    Step(1, DT);
    EXPECT_TRUE(stage->progressComplete);
    EXPECT_FALSE(rotation->rotationBreaker);
    EXPECT_EQ(driver->hides, 1) << "the hand-over to the level still happens";
}

TEST_F(PeelStageTest, ASceneWithoutALevelDriverCompletesQuietly) {
    // Removes the driver along with its object, so the stage reaches the hand-over with nobody to
    // call.
    engine::DestroyImmediate(level);
    Step(1, DT);
    SetProgress(1.0f);
    // 2.5 seconds take the run past the one second delay, so the hand-over is really reached
    // without a driver.
    Step(10, DT);
    EXPECT_TRUE(stage->progressComplete);
    EXPECT_EQ(log.Count(LogType::Error, "PeelGameManager"), 0);
}

TEST_F(PeelStageTest, EveryLevelOfARunAdvancesTheActionListOncePerPeel) {
    world.SetBuildScenes({{"level", "scenes/level.json"}});
    // The loader reports success and creates nothing, so the test itself supplies the objects of
    // each new level.
    world.SetSceneLoader([](engine::World&, const engine::SceneEntry&, std::string&) { return true; });
    engine::DontDestroyOnLoad(level); // one driver counts for every level
    for (int run = 1; run <= 3; ++run) {
        Step(1, DT);
        SetProgress(1.0f);
        // The first of these frames completes the peel and the other seven add 1.75 seconds,
        // enough for the delayed hand-over. The driver's total must then match the run number,
        // which shows neither a lost nor a doubled call.
        Step(8, DT);
        EXPECT_EQ(driver->completions, run);

        std::string error;
        ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
        // The load took the old level's objects with it, so the fixture's pointers have to be set
        // again before SetProgress uses them. The driver outlives the load and stays attached, and
        // the turning stand is not rebuilt.
        fruit = AddAuthored<PeelableController>(world.CreateGameObject("fruit"), [](PeelableController& p) {
            p.targetCount = 200.0f;
            p.vertexGroupList.emplace_back(0, 0, 0, 0.15f);
        });
        peeler = world.CreateGameObject("peeler")->AddComponent<MeshPeeler>();
        MakeStage();
    }
}

// -- Minimise ----------------------------------------------------------------------------------

TEST_F(PeelStageTest, MinimisingShowsTheWinItemAndRestoresTheTurn) {
    Step(1, DT);
    rotation->BreakRotation(2.5f, false);
    // Five seconds are twice the length of the brake, so the ratio has settled at 1 before the
    // stage is minimised.
    Step(20, DT);
    ASSERT_FLOAT_EQ(rotation->dampingRatio, 1.0f);
    canvas->OnMini();
    EXPECT_TRUE(winItem->activeSelf());
    Step(5, DT); // 1.25 s of 2.5
    // The way back also takes 2.5 seconds, so halfway through it the ratio has come down from 1 to
    // 0.5.
    EXPECT_NEAR(rotation->dampingRatio, 0.5f, 1e-4f);
}

TEST_F(PeelStageTest, AMissingWinItemIsLoggedAndSkipped) {
    Step(1, DT);
    rotation->BreakRotation(2.5f, false);
    Step(20, DT);
    stage->uiDisableOnWinItem = nullptr;
    // Drops what was logged so far, so the number looked for below can come only from the minimise
    // call.
    log.Clear();
    canvas->OnMini();
    // The message carries the stage's slot number, which tells which stage lacks its item.
    EXPECT_TRUE(log.Contains(LogType::Info, std::to_string(stage->slot())));
    Step(5, DT);
    EXPECT_NEAR(rotation->dampingRatio, 0.5f, 1e-4f) << "the turn is still restored";
}

} // namespace
} // namespace knifetest
