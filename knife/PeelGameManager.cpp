// The peel stage: progress bar, timer and stars, completion.
#include "knife/PeelGameManager.h"

#include "knife/LevelDriverLink.h"
#include "knife/RotationSpeedManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "shell/GameSound.h"
#include "shell/InLevelCanvasManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

PP_DEFINE_TYPE(PeelGameManager)

void PeelGameManager::Reflect(engine::TypeBuilder<PeelGameManager>& t) {
    t.Field<&PeelGameManager::topLimit>("topLimit")
        .Field<&PeelGameManager::botLimit>("botLimit")
        .Field<&PeelGameManager::inLevelCanvasMan>("inLevelCanvasMan")
        .Field<&PeelGameManager::progressSlider>("progressSlider")
        .Field<&PeelGameManager::timeText>("timeText")
        .Field<&PeelGameManager::starText>("starText")
        .Field<&PeelGameManager::m1>("m1")
        .Field<&PeelGameManager::m2>("m2")
        .Field<&PeelGameManager::m3>("m3")
        .Field<&PeelGameManager::star1>("star1")
        .Field<&PeelGameManager::star2>("star2")
        .Field<&PeelGameManager::star3>("star3")
        .Field<&PeelGameManager::uiDisableOnWinItem_early>("uiDisableOnWinItem_early")
        .Field<&PeelGameManager::uiDisableOnWinItem>("uiDisableOnWinItem")
        .Field<&PeelGameManager::collidePrefab>("collidePrefab")
        .Field<&PeelGameManager::initialDisableList>("initialDisableList");
}

// ============================================================================================
// Timing and stars
// ============================================================================================

int PeelGameManager::StarEarnableForTiming(float secondsToComplete) {
    // Both limits are exclusive: a time of exactly THREE_STAR_SECONDS earns two stars. However
    // long the peel takes, one star remains.
    if (secondsToComplete < THREE_STAR_SECONDS) return 3;
    if (secondsToComplete < TWO_STAR_SECONDS) return 2;
    return 1;
}

// Has three phases: 0 until the timer starts, the running time after that, and the stored
// completion time once the peel is done. A timer that has not started therefore rates as the
// shortest time, and the star count and wording follow from that.
float PeelGameManager::Timing() const {
    if (progressComplete) return levelCompletionTime;
    if (!timerStarted()) return 0.0f;
    return engine::Time::time() - levelStartTime;
}

int PeelGameManager::timingStars() const {
    return StarEarnableForTiming(Timing());
}

std::string PeelGameManager::timeString() const {
    switch (timingStars()) {
    case 3: return "Excellent!";
    case 2: return "Awesome!";
    default: return "Great!";
    }
}

float PeelGameManager::timeSpent() const {
    return std::floor(Timing());
}

// ============================================================================================
// Lifecycle
// ============================================================================================

void PeelGameManager::Awake() {
    instance = this;
    PlaceMarkers();
}

void PeelGameManager::PlaceMarkers() {
    // m1 supplies the height for all three markers, so without it none is placed.
    if (!m1) return;
    const float y = m1->anchoredPosition().y;
    const float span = topLimit - botLimit;
    // The markers stand at 70, 85 and 100 percent of the way from botLimit to topLimit: with
    // limits 0 and 200 they land at 140, 170 and 200.
    m1->SetAnchoredPosition({botLimit + span * 0.7f, y});
    if (m2) m2->SetAnchoredPosition({botLimit + span * 0.85f, y});
    if (m3) m3->SetAnchoredPosition({topLimit, y});
}

void PeelGameManager::Start() {
    OnPeelCompleted.Subscribe(this, &PeelGameManager::OnPeelCompletedHandler);
    if (inLevelCanvasMan) inLevelCanvasMan->onMiniAction.Subscribe(this, &PeelGameManager::OnMinimize);
    // Opens the gate that OnCompletionRequested closes; until this has run, a completion request
    // does nothing.
    gameInProgress_ = true;
}

void PeelGameManager::OnDestroy() {
    // Undoes both subscriptions made in Start, so that neither event goes on calling a destroyed
    // object.
    OnPeelCompleted.UnsubscribeAll(this);
    if (inLevelCanvasMan) inLevelCanvasMan->onMiniAction.UnsubscribeAll(this);
}

void PeelGameManager::Update() {
    float progress = CurrentProgress();
    // Development aid: the End key completes the peel.
    if (engine::Input::GetKeyDown(engine::KeyCode::End)) progress = 1.0f;
    if (progressSlider) progressSlider->fillAmount = progress;

    if (progress >= TIMER_START_PROGRESS) {
        // The start time has to be set before ShowTiming reads it. It is taken on the first frame
        // that reaches the threshold, so the time spent before any peeling does not count against
        // the stars.
        if (!timerStarted()) levelStartTime = engine::Time::time();
        ShowTiming();
    }
    if (progress >= 1.0f && !progressComplete) Complete();
}

float PeelGameManager::CurrentProgress() const {
    const MeshPeeler* peeler = MeshPeeler::instance.get();
    const PeelableController* fruit = PeelableController::instance.get();
    // Without a fruit to peel (or one with no skin to count) there is no progress to show.
    if (!peeler || !fruit || fruit->targetCount <= 0.0f) return 0.0f;
    // A currentProgress of 30 with a targetCount of 120 gives 0.25. The share is not capped here,
    // which is why completion is tested with >= 1.
    return static_cast<float>(peeler->currentProgress) / fruit->targetCount;
}

void PeelGameManager::ShowTiming() {
    // Still called after completion while progress stays above the threshold; Timing() is frozen
    // by then, so the texts settle on the final result and the return below skips the triggers.
    const float t = Timing();
    const int stars = StarEarnableForTiming(t);
    if (timeText) timeText->text = fmt::format("{0} sec ", engine::FloorToInt(t));
    if (starText) starText->text = fmt::format("{0}", stars);
    // Each star count is handled once, on the frame it changes: going from 3 to 2 triggers star3,
    // and from 2 to 1 triggers star2.
    if (progressComplete || stars == lastTimeStarUpdated) return;
    // The stars only fall. A drop from three straight to one (a long stall) fires only the
    // second star's trigger; the third star's is never fired then.
    if (stars == 2 && star3) star3->SetTrigger("go");
    if (stars == 1 && star2) star2->SetTrigger("go");
    if (stars < lastTimeStarUpdated) GameSound::StarLost();
    lastTimeStarUpdated = stars;
}

void PeelGameManager::Complete() {
    // Set first so that Update cannot complete the stage twice. From here on Timing() returns
    // levelCompletionTime, so nothing may ask for the time until the next line has stored it. The
    // strip is ejected and the rotation braked before the subscribers of OnPeelCompleted are told.
    progressComplete = true;
    levelCompletionTime = engine::Time::time() - levelStartTime;
    OnCompletionRequested();
    if (!OnPeelCompleted.empty()) OnPeelCompleted.Invoke();
}

// ============================================================================================
// Handlers
// ============================================================================================

void PeelGameManager::OnCompletionRequested() {
    // The gate lets the eject and the brake happen once per Start, however often completion is
    // requested.
    if (!gameInProgress_) return;
    gameInProgress_ = false;
    if (MeshPeeler* peeler = MeshPeeler::instance.get()) peeler->Eject("Game Over", true);
    if (RotationSpeedManager* rotation = RotationSpeedManager::instance.get()) rotation->BreakRotation(BREAK_TIME, false);
}

void PeelGameManager::OnPeelCompletedHandler() {
    LevelDriverLink::HideTutorial();
    // Not bound to any object: the level moves on even if the peel stage's objects go first.
    engine::Tween::DelayedCall(nullptr, COMPLETION_DELAY, [] { LevelDriverLink::ActionCompleted(); });
}

void PeelGameManager::OnMinimize() {
    if (uiDisableOnWinItem)
        uiDisableOnWinItem->SetActive(true);
    else
        engine::Log::Info("{0}", slot());
    // Runs whether or not there was an item to activate.
    if (RotationSpeedManager* rotation = RotationSpeedManager::instance.get()) rotation->BreakRotation(BREAK_TIME, true);
}

void PeelGameManager::ResetForTests() {
    instance = nullptr;
    gameInProgress_ = false;
    // Clear drops every subscriber, including this object's own handler, so a manager that is used
    // afterwards needs Start again.
    OnPeelCompleted.Clear();
}
