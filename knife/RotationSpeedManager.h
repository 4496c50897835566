// RotationSpeedManager: turns the fruit. Every frame it spins a target transform at the
// fruit's base speed (smoothed toward it, so that a fruit of another speed takes over
// gently), scaled by the player's stored speed level and held back by a damping ratio that a
// rotation break ramps between full speed (0) and a standstill (1). One per scene; the peel
// bin reads the same speed to turn with the fruit.
#pragma once

#include "drav/HardData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>
#include <string>

class RotationSpeedManager : public engine::Component {
    PP_COMPONENT(RotationSpeedManager, engine::Component)

    // The smoothed base speed, degrees per second about the target's local x, y, z.
    engine::Vector3 currentRotationSpeed{0.0f, 135.0f, 0.0f};
    engine::Ref<engine::Transform> rotationTarget; // the transform spun
    float dampingRatio = 0.0f;                     // 0 full speed .. 1 standstill
    std::int32_t max = 0;                          // number of speed levels, counted at creation
    engine::Color disabledCol{0.5f, 0.5f, 0.5f, 0.5f}; // authored for interface code
    engine::RoutineHandle rotationBreaker;         // the break in progress; empty when none

    static constexpr float SMOOTHING_RATE = 5.0f; // per second, per read of baseRotationSpeed

    // The last manager created.
    static inline engine::Ref<RotationSpeedManager> instance;
    // The player's speed level ("SPEED_LEVEL", 2), made by the first manager and kept for the
    // whole run.
    static inline std::optional<DRAV::HardData<int>> savedSpeedLevel;

    // One smoothing step toward the fruit's base speed, then the smoothed speed. Every read
    // is a step: read it once per frame per user.
    engine::Vector3 baseRotationSpeed();
    // The stored level (2 before any manager has made the setting).
    int speedLevel() const;
    // Stores a new level at once.
    void SetSpeedLevel(int level);
    // baseRotationSpeed() times the multiplier of the stored level.
    engine::Vector3 SpeedValueForLevel();
    // The speed in force: SpeedValueForLevel() × (1 − dampingRatio).
    engine::Vector3 ChosenSpeed();
    std::string speedString() const;
    static std::string SpeedMultiplierName();

    // Ramps dampingRatio over `changingTime` seconds (> 0): from 0 to 1 (the turn stops) or,
    // with `reverseBreak`, from 1 to 0 (the turn resumes). The ramp starts from its own start
    // value whatever the ratio was, and replaces a break in progress.
    void BreakRotation(float changingTime, bool reverseBreak);

    void Awake() override;
    void Update() override;

    // Tests only: no manager, no stored-level setting.
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<RotationSpeedManager>& t);

private:
    engine::Routine BreakRoutine(float changingTime, bool reverseBreak);
    static int StoredLevel();
};
