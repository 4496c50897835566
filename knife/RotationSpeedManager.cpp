// The fruit's turn: smoothing, speed levels and rotation breaks.
#include "knife/RotationSpeedManager.h"

#include "knife/RotationSpeedLevel.h"
#include "peeling/PeelableController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"

PP_DEFINE_TYPE(RotationSpeedManager)

void RotationSpeedManager::Reflect(engine::TypeBuilder<RotationSpeedManager>& t) {
    t.Field<&RotationSpeedManager::currentRotationSpeed>("currentRotationSpeed")
        .Field<&RotationSpeedManager::rotationTarget>("rotationTarget")
        .Field<&RotationSpeedManager::disabledCol>("disabledCol");
}

void RotationSpeedManager::Awake() {
    instance = this;
    dampingRatio = 0.0f;
    if (!savedSpeedLevel) savedSpeedLevel.emplace("SPEED_LEVEL", static_cast<int>(RotationSpeedLevel::pos_100));
    max = ROTATION_SPEED_LEVEL_COUNT;
}

void RotationSpeedManager::Update() {
    const engine::Vector3 s = SpeedValueForLevel();
    if (rotationTarget)
        rotationTarget->Rotate(s * (1.0f - dampingRatio) * engine::Time::deltaTime(), engine::Space::Self);
}

engine::Vector3 RotationSpeedManager::baseRotationSpeed() {
    if (PeelableController* fruit = PeelableController::instance.get()) {
        // Component by component; a lerp of vectors is exactly that.
        const float factor = engine::Clamp01(engine::Time::deltaTime() * SMOOTHING_RATE);
        currentRotationSpeed = engine::Lerp(currentRotationSpeed, fruit->GetFinalBaseRotationSpeed(), factor);
    }
    return currentRotationSpeed;
}

int RotationSpeedManager::StoredLevel() {
    return savedSpeedLevel ? savedSpeedLevel->value() : static_cast<int>(RotationSpeedLevel::pos_100);
}

int RotationSpeedManager::speedLevel() const {
    return StoredLevel();
}

void RotationSpeedManager::SetSpeedLevel(int level) {
    if (savedSpeedLevel) savedSpeedLevel->SetValue(level);
}

engine::Vector3 RotationSpeedManager::SpeedValueForLevel() {
    return baseRotationSpeed() * RotationSpeedLevelInfoOf(StoredLevel()).multiplier;
}

engine::Vector3 RotationSpeedManager::ChosenSpeed() {
    return SpeedValueForLevel() * (1.0f - dampingRatio);
}

std::string RotationSpeedManager::speedString() const {
    return RotationSpeedLevelInfoOf(StoredLevel()).speedString;
}

std::string RotationSpeedManager::SpeedMultiplierName() {
    return RotationSpeedLevelInfoOf(StoredLevel()).multiplierName;
}

void RotationSpeedManager::BreakRotation(float changingTime, bool reverseBreak) {
    if (rotationBreaker) StopRoutine(rotationBreaker);
    rotationBreaker = StartRoutine(BreakRoutine(changingTime, reverseBreak));
}

engine::Routine RotationSpeedManager::BreakRoutine(float changingTime, bool reverseBreak) {
    const float t0 = engine::Time::time();
    const float from = reverseBreak ? 1.0f : 0.0f;
    const float to = 1.0f - from;
    // Tested before each step, so the routine ends on the frame after the ratio arrives, and
    // at once when the ratio already stands at the ramp's end.
    while (reverseBreak ? dampingRatio > 0.0f : dampingRatio < 1.0f) {
        const float p = engine::Clamp01((engine::Time::time() - t0) / changingTime);
        dampingRatio = engine::Lerp(from, to, p);
        co_await engine::NextFrame();
    }
    // A replaced break never gets here (it is stopped while it waits), so this is the
    // current one.
    rotationBreaker = {};
}

void RotationSpeedManager::ResetForTests() {
    instance = nullptr;
    savedSpeedLevel.reset();
}
