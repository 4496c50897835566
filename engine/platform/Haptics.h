// Haptics: short vibration pulses through SDL's haptic interface, on the first device that
// can rumble (a phone's vibrator, a game pad). Without one, or before OpenDevice, a pulse
// does nothing but count, so that headless runs and tests see what would have been felt.
// Main thread only.
#pragma once

namespace engine {

class Haptics {
public:
    // Opens the first haptic device with rumble support; false (quietly) when there is none.
    static bool OpenDevice();
    static void CloseDevice();
    static bool hasDevice();

    // One pulse of `strength` (0..1) for `milliseconds`.
    static void Pulse(float strength, int milliseconds);
    // Pulses asked for since the start (or the last reset), device or not.
    static int pulseCount() { return pulseCount_; }

    static void ResetForTests();

private:
    static inline int pulseCount_ = 0;
};

} // namespace engine
