// The frame loop: drives a World frame by frame and ties the engine's services to the frame's
// phases (input is polled first, stored settings are flushed at the end of every frame that
// changed them, on pause and on quit). The headless loop advances a fixed step per frame, so
// a run with the same seed and input is the same run.
#pragma once

#include "engine/core/World.h"

namespace engine {

class FrameLoop {
public:
    // Hooks the world's phases; the loop must outlive the frames it runs.
    explicit FrameLoop(World& world);

    // Runs frames of `frameSeconds` until the world asks to quit or `maxFrames` frames have run
    // (-1: no limit). Returns the number of frames run.
    long RunHeadless(long maxFrames, double frameSeconds = 1.0 / 60.0);

    // Focus loss or minimising (true) and their end (false).
    void Pause(bool paused);
    // Tells every component the application quits and flushes the stored settings.
    void Quit();

private:
    World& world_;
    bool quitSent_ = false;
};

} // namespace engine
