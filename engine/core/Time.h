// Frame time, game time and real time of the running world. Game time is scaled frame time
// summed; real time is unscaled time since start. Inside FixedUpdate, deltaTime() is the
// fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;                 // game time, seconds (scaled)
    double unscaledTime = 0.0;         // unscaled frame time summed
    double realtimeSinceStartup = 0.0; // real time since start
    double fixedTime = 0.0;            // game time of the last fixed step
    float deltaTime = 0.0f;            // scaled frame time of this frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    // A long stall (a breakpoint, a slow load) is not replayed as one huge step.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedTime();
    static float timeScale();
    static int frameCount();

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
};

} // namespace engine
