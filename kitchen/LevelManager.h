// LevelManager: the single coordinator of a level scene. It reports the level's start and
// end, owns the on-screen tutorial prompt (first message wins until it is hidden), completes
// the level after the action list's last entry, and loads the next level or the same one
// again. It is the scene's level driver for the knife and the peel stage (LevelDriverLink)
// while it lives, and its interface shows the game manager's coin gains. Other parts reach it
// through Instance. Lives as long as its scene.
//
// The level number comes from the game manager; a level scene started on its own (without
// the boot scene) plays as level 1 and its next and retry buttons reload it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "knife/LevelDriverLink.h"

#include <string>

namespace engine {
class ParticleSystem;
}

class ActionManager;
class CamController;
class UIManager;

class LevelManager : public engine::Component, public ILevelDriver {
    PP_COMPONENT(LevelManager, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Ref<ActionManager> actionManager;
    engine::Ref<CamController> camController;            // for the level scripts
    engine::Ref<UIManager> uiManager;                    // its tutorial text and completion panel
    engine::Ref<engine::ParticleSystem> confetti_PS;     // played at completion
    engine::Ref<engine::ParticleSystem> coinAddition_PS; // played when a flying coin lands

    // -- State ---------------------------------------------------------------------------------
    bool levelEnd = false;        // completed or failed
    bool tutorialShowing = false; // the prompt is on screen
    bool levelCoinAdded = false;  // this level's coin reward is paid
    int coinsPaid = 0;            // coins this level's burst has paid (the run summary's count)

    static constexpr const char* sliceTutorialMessage = "TOUCH SCREEN TO INTERACT";
    static constexpr const char* decorationTutorialMessage = "TOUCH SCREEN TO INTERACT";
    static constexpr const char* peelTutorialMessage = "DRAG TO PEEL";

    static constexpr float TUTORIAL_DELAY = 2.0f;       // level start to the slicing prompt
    static constexpr float PULSE_INTERVAL = 1.5f;       // prompt and next-level button pulses
    static constexpr float PULSE_PEAK = 1.1f;           // times unit scale
    static constexpr float PULSE_DURATION = 0.1f;       // each way
    static constexpr float COMPLETE_PANEL_DELAY = 2.0f; // completion to the panel

    // The level manager of the loaded level.
    static inline engine::Ref<LevelManager> Instance;

    // ILevelDriver
    // Puts the prompt up with `message`, unless the level has ended or a prompt is up already.
    void ShowTutorial(const std::string& message) override;
    // Takes the prompt down (stopping its pulse), if it is up.
    void HideTutorial() override;
    // The running action is done (forwarded to the action manager).
    void ActionCompleted() override;

    // Ends the level successfully: reports it, advances and stores the level number, plays the
    // confetti and shows the completion panel 2 s later. Called after the last action.
    void LevelComplete();
    // Reports the failure and ends the level; nothing else.
    void LevelFailed();
    // Cancels every tween and delayed call and loads the scene of the (now next) level.
    void GotoNextLevel();
    // Reports the restart, cancels every tween and delayed call and loads the level's scene.
    void RetryLevel();

    // The level number played: the game manager's, or 1 without one.
    static int CurrentLevel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Tests only: no instance.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<LevelManager>& t);

private:
    engine::Routine LevelStart();
    void LoadLevelScene();
};
