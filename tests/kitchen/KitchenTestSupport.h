// Shared pieces of the level flow tests: a fresh world per case with the statics of the shell,
// the knife link and the kitchen reset, a build list of six scenes whose loads are recorded,
// a recorder of the publisher's analytics, and a level scene assembled as the level scenes
// author it (game manager, level driver, action list, interface with its elements).
#pragma once

#include "tests/support/Authored.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitchen/ActionManager.h"
#include "kitchen/LevelManager.h"
#include "kitchen/UIManager.h"
#include "shell/GameManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kitchentest {

using testsupport::AddAuthored;

// Every call to the publisher's analytics, as "GameStarted" or "LevelStarted 3 0 -" (level,
// attempt, score or "-").
class RecordingPublisher final : public engine::PublisherAnalyticsService {
public:
    void GameStarted() override { calls.push_back("GameStarted"); }
    void LevelStarted(const engine::LevelEvent& e) override { Record("LevelStarted", e); }
    void LevelCompleted(const engine::LevelEvent& e) override { Record("LevelCompleted", e); }
    void LevelFailed(const engine::LevelEvent& e) override { Record("LevelFailed", e); }
    void LevelRestarted(const engine::LevelEvent& e) override { Record("LevelRestarted", e); }
    void HideDebugOverlay() override { calls.push_back("HideDebugOverlay"); }

    std::vector<std::string> calls;

private:
    void Record(const char* name, const engine::LevelEvent& e);
};

// The pieces of an assembled level scene.
struct Level {
    GameManager* game = nullptr;
    LevelManager* driver = nullptr;
    ActionManager* actions = nullptr;
    UIManager* ui = nullptr;
    engine::Text* tutorial = nullptr;
    engine::GameObject* completePanel = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* retryButton = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::ParticleSystem* coinSparkle = nullptr;
};

class KitchenTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    KitchenTest();
    ~KitchenTest() override;

    void Step(int frames = 1, double seconds = FRAME);
    // Frames of 1/60 s for about `seconds` of game time.
    void StepSeconds(double seconds);

    // The surviving game manager at `level` (stored, as a returning player has it), with five
    // level scenes after the boot scene and `coins` in the balance. It runs the boot frame, in
    // which the manager hands over to the level's scene; the loads and reports of that frame
    // are forgotten.
    GameManager* MakeGame(int level, int coins = 0);
    // A level scene whose action list has `entries` entries that do nothing of their own. The
    // game manager must exist first when the level number matters.
    Level MakeLevel(int entries = 1);

    engine::World world;
    engine::ScriptedInput script;
    engine::LogCapture log;
    std::shared_ptr<RecordingPublisher> publisher = std::make_shared<RecordingPublisher>();
    std::vector<int> loads; // build indices loaded, in order
};

} // namespace kitchentest
