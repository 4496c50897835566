/*
 * Freezes game time through the time scale and keeps the earlier scale for Resume.
 */
#include "shell/GamePause.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void GamePause::Pause() {
    // A second call must not get past here: it would save 0 as the scale to restore.
    if (paused_ || !engine::World::TryCurrent()) return;
    paused_ = true;
    savedScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    engine::Log::Info("Game paused");
}

void GamePause::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (engine::World::TryCurrent()) engine::Time::SetTimeScale(savedScale_);
    engine::Log::Info("Game resumed");
}

void GamePause::ResetForTests() {
    paused_ = false;
    savedScale_ = 1.0f;
}
