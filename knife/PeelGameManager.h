// PeelGameManager: the peeling stage of a level. Each frame it turns the peeler's progress
// into the progress bar, times the player from the first percent of progress, shows the
// seconds and a timing score of one to three stars, and when the fruit is fully peeled fixes
// the completion time and raises OnPeelCompleted. Its own handler of that event hides the
// tutorial prompt and, one second later, completes the level's peeling action. It also
// restores the fruit's turn on the level canvas's minimise action, and holds the template
// of the peel strip's collision markers. One per level scene.
//
// GameInProgress is set when the stage begins (the manager's first active frame), so that
// completing the peel lets go of the running strip and brakes the fruit to a stop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class InLevelCanvasManager;

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
} // namespace engine

class PeelGameManager : public engine::Component {
    PP_COMPONENT(PeelGameManager, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    float topLimit = 612.0f; // right end of the markers' range along the bar, UI units
    float botLimit = 17.0f;  // left end
    engine::Ref<InLevelCanvasManager> inLevelCanvasMan;
    engine::Ref<engine::Image> progressSlider; // filled to the progress
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::RectTransform> m1, m2, m3;   // markers along the bar
    engine::Ref<engine::Animator> star1, star2, star3; // star icons, each with a trigger "go"
    engine::Ref<engine::GameObject> uiDisableOnWinItem_early; // no step uses it
    engine::Ref<engine::GameObject> uiDisableOnWinItem;       // activated on minimise
    engine::Ref<engine::GameObject> collidePrefab; // the strip's collision marker template
    std::vector<engine::Ref<engine::GameObject>> initialDisableList; // no step uses it

    // -- State ---------------------------------------------------------------------------------
    float levelStartTime = -1.0f;      // game time the timer started; -1 before
    float levelCompletionTime = -1.0f; // seconds taken; -1 until complete
    bool progressComplete = false;
    std::int32_t lastTimeStarUpdated = 0; // star count at the previous update

    static constexpr float THREE_STAR_SECONDS = 12.0f;
    static constexpr float TWO_STAR_SECONDS = 24.0f;
    static constexpr float TIMER_START_PROGRESS = 0.01f;
    static constexpr float COMPLETION_DELAY = 1.0f; // seconds from completion to the next action
    static constexpr float BREAK_TIME = 2.5f;       // seconds to stop or restore the turn

    static inline engine::Ref<PeelGameManager> instance;
    // The scene's peel stage is over: the fruit is peeled (false without a stage).
    static bool StageComplete() { return instance && instance->progressComplete; }
    // Raised once when the fruit becomes fully peeled.
    static inline engine::Event<> OnPeelCompleted;
    static bool GameInProgress() { return gameInProgress_; }
    static void SetGameInProgress(bool value) { gameInProgress_ = value; }

    // 3 below 12 seconds, 2 below 24, 1 otherwise.
    static int StarEarnableForTiming(float secondsToComplete);
    // The stars of the current timing: three before the timer starts, those of the completion
    // time once complete, those of the running time in between.
    int timingStars() const;
    // "Excellent!", "Awesome!" or "Great!" for three, two or one stars.
    std::string timeString() const;
    // The completion time once complete, else the running time, in whole seconds rounded
    // down (0 before the timer starts).
    float timeSpent() const;

    // The level canvas's minimise action: shows uiDisableOnWinItem and restores the turn.
    void OnMinimize();
    // Ends a running game: lets go of the strip and brakes the fruit. Nothing while no game
    // is in progress.
    void OnCompletionRequested();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Tests only: no manager, no game in progress, no subscribers.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<PeelGameManager>& t);

private:
    // The seconds the stars and texts are based on (see timingStars).
    float Timing() const;
    bool timerStarted() const { return levelStartTime > 0.0f; }
    float CurrentProgress() const;
    void PlaceMarkers();
    void ShowTiming();
    void Complete();
    void OnPeelCompletedHandler();

    static inline bool gameInProgress_ = false;
};
