/*
 * Answers time queries from the TimeState of the current World, looked up on each call, so no
 * clock value is kept here. The two setters clamp their input and write to that same state.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
const TimeState& T() { return World::Current().time(); }
} // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// Inside a fixed step the clock reads fixedTime, to agree with the fixed step that deltaTime()
// reports there.
float Time::time() { return float(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return float(T().unscaledTime); }
float Time::realtimeSinceStartup() { return float(T().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return T().realtimeSinceStartup; }
float Time::fixedTime() { return float(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
int Time::frameCount() { return int(T().frameCount); }

// A negative scale is stored as 0.
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = std::max(scale, 0.0f); }

// The floor keeps the step above zero: 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float step) {
    World::Current().time().fixedDeltaTime = std::max(step, 0.0001f);
}

} // namespace engine
