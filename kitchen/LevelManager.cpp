// The level driver: start and end reports, the tutorial prompt, completion and scene changes.
#include "kitchen/LevelManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "kitchen/ActionManager.h"
#include "kitchen/CamController.h"
#include "kitchen/MySDKManager.h"
#include "kitchen/UIManager.h"
#include "shell/GameManager.h"
#include "shell/GameSound.h"

// Runs a level from its start report to the load of the next scene. Awake makes the manager
// reachable, Start begins the routine that reports the level and later puts up the prompt, and
// LevelComplete or LevelFailed sets levelEnd, which blocks further prompts. Delayed work runs
// through tweens that hold raw pointers into the scene, so both ways out of the level cancel all
// tweens before loading.
PP_DEFINE_TYPE(LevelManager)

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.Field<&LevelManager::actionManager>("actionManager")
        .Field<&LevelManager::camController>("camController")
        .Field<&LevelManager::uiManager>("uiManager")
        .Field<&LevelManager::confetti_PS>("confetti_PS")
        .Field<&LevelManager::coinAddition_PS>("coinAddition_PS");
}

void LevelManager::Awake() {
    Instance = this;
    // Paired with Detach in OnDestroy, so the link does not keep a pointer to a destroyed manager.
    LevelDriverLink::Attach(this);
}

void LevelManager::Start() {
    // The next level's textures and meshes are prepared while this one is played.
    if (const GameManager* game = GameManager::Instance.get()) engine::Assets::PreloadBuildScene(game->NextSceneToLoad());
    StartRoutine(LevelStart());
}

void LevelManager::OnDestroy() {
    LevelDriverLink::Detach(this);
}

// The prompt request can come too late: if the level has ended within the 2 s, or another prompt
// is already up, ShowTutorial drops this message.
engine::Routine LevelManager::LevelStart() {
    MySDKManager::LogLevelStarted(CurrentLevel());
    co_await engine::WaitForSeconds(TUTORIAL_DELAY);
    ShowTutorial(sliceTutorialMessage);
}

int LevelManager::CurrentLevel() {
    const GameManager* game = GameManager::Instance.get();
    return game ? game->currentLevel : 1;
}

// -- Tutorial prompt ---------------------------------------------------------------------------

void LevelManager::ShowTutorial(const std::string& message) {
    // A refused message is dropped, not queued; it does not appear once the current prompt is
    // hidden.
    if (levelEnd || tutorialShowing) return;
    engine::Text* text = uiManager ? uiManager->tutorial_Text.get() : nullptr;
    if (!text) {
        engine::Log::Warning("LevelManager: no tutorial text to show \"{0}\"", message);
        return;
    }
    // Set only after the text was found, so a level without one does not count as showing a prompt
    // and a later call can try again.
    tutorialShowing = true;
    text->text = message;
    engine::GameObject* element = text->gameObject();
    element->SetActive(true);
    // Bound to the element, so that hiding it (Kill on the element) stops the pulse.
    engine::Transform* pulsed = element->transform();
    // The first pulse comes 1.5 s after the prompt appears. A pulse takes 0.1 s each way, 0.2 s in
    // all, so it is over well before the next one.
    engine::Tween::RepeatingCall(element, PULSE_INTERVAL, PULSE_INTERVAL, [pulsed] {
        engine::Tween::Pulse(pulsed, PULSE_PEAK, PULSE_DURATION);
    });
}

void LevelManager::HideTutorial() {
    if (!tutorialShowing) return;
    tutorialShowing = false;
    engine::Text* text = uiManager ? uiManager->tutorial_Text.get() : nullptr;
    if (!text) return;
    engine::GameObject* element = text->gameObject();
    engine::Tween::Kill(element);
    // Stopping a pulse partway can leave the scale anywhere between 1 and 1.1, so it is reset for
    // the next prompt.
    element->transform()->SetLocalScale(engine::Vector3(1.0f));
    element->SetActive(false);
}

// -- Sequence and end of the level -------------------------------------------------------------

void LevelManager::ActionCompleted() {
    if (actionManager)
        actionManager->ActionCompleted();
    else
        engine::Log::Warning(
            "LevelManager: an action completed but the level has no action manager");
}

void LevelManager::LevelComplete() {
    // Read before IncreaseLevel moves the number on, so that finishing level 3 is reported as
    // level 3.
    const int level = CurrentLevel();
    levelEnd = true;
    GameSound::LevelComplete();
    // Stored durably first: a kill right after the report must not replay a reported level.
    if (GameManager* game = GameManager::Instance.get()) game->IncreaseLevel();
    MySDKManager::LogLevelComplete(level);
    if (confetti_PS) {
        confetti_PS->gameObject()->SetActive(true);
        confetti_PS->Play();
    }
    // The call is bound to this manager and captures it raw; GotoNextLevel and RetryLevel cancel
    // it with KillAll if they run within the 2 s.
    engine::Tween::DelayedCall(this, COMPLETE_PANEL_DELAY, [this] {
        if (uiManager) uiManager->ShowLevelCompleteUI();
    });
}

void LevelManager::LevelFailed() {
    MySDKManager::LogLevelFailed(CurrentLevel());
    levelEnd = true;
}

void LevelManager::GotoNextLevel() {
    // Must precede the load: pending callbacks, such as the prompt's pulse, point at objects of
    // the scene being left.
    engine::Tween::KillAll();
    LoadLevelScene();
}

void LevelManager::RetryLevel() {
    MySDKManager::LogLevelRestart(CurrentLevel());
    engine::Tween::KillAll();
    LoadLevelScene();
}

void LevelManager::LoadLevelScene() {
    const GameManager* game = GameManager::Instance.get();
    // Without a game manager there is no stored level to look up, so the active scene's build
    // index is used and the same scene loads again.
    engine::SceneManager::LoadScene(game ? game->SceneToLoad()
                                         : engine::SceneManager::GetActiveScene().buildIndex);
}

void LevelManager::ResetForTests() {
    Instance = nullptr;
}
