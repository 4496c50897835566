// GamePause: the game's own pause (the settings panel). Pausing sets the time scale to 0, so
// game time stops and with it everything that runs on it: the peel timer, the fruit's turn,
// tweens and delayed calls on game time, routines waiting for game seconds, physics steps.
// Interface fades and real-time tweens go on, and the knife ignores input while paused.
// Resuming restores the scale that was in force. Focus loss is the platform's pause
// (OnApplicationPause) and is separate from this one. Main thread only.
#pragma once

class GamePause {
public:
    GamePause() = delete;

    static void Pause();
    static void Resume();
    static bool paused() { return paused_; }

    // Tests only: not paused, time scale untouched.
    static void ResetForTests();

private:
    static inline bool paused_ = false;
    static inline float savedScale_ = 1.0f;
};
