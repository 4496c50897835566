// The frame loop: drives a World frame by frame and ties the engine's services to the frame's
// phases (input is polled first, stored settings are handed to the durable writer thread at the
// end of every frame that changed them and flushed with a wait on pause and on quit). The headless loop advances a fixed step per frame, so
// a run with the same seed and input is the same run; it draws only when a Video (offscreen)
// is attached. The windowed loop runs in real time in a Video's window.
#pragma once

#include "engine/core/World.h"

#include <functional>

namespace engine {

class Video;

class FrameLoop {
public:
    // Hooks the world's phases; the loop must outlive the frames it runs.
    explicit FrameLoop(World& world);
    // Hands the world's renderer back to the null backend if a video was attached.
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Draws with `video`'s renderer from now on and sets Screen to its drawable size; null
    // returns to the null backend (no drawing). Borrowed: it must outlive the loop, or be
    // detached first.
    void SetVideo(Video* video);

    // Runs frames of `frameSeconds` until the world asks to quit or `maxFrames` frames have run
    // (-1: no limit), passing the world's FrameGate between two frames. Returns the number of
    // frames run.
    long RunHeadless(long maxFrames, double frameSeconds = 1.0 / 60.0);
    // The same with each frame's time from `frameSeconds(realtimeSinceStartup before the
    // frame)` (a replayed recording's steps).
    long RunHeadless(long maxFrames, const std::function<double(double now)>& frameSeconds);

    // Told the exact time of every frame before the frame runs, in both loops (a recorder).
    void SetStepObserver(std::function<void(double seconds)> observer) { stepObserver_ = std::move(observer); }

    // Runs frames in real time in the attached video's window until the window is closed, the
    // world asks to quit or `maxFrames` frames have run (-1: no limit); then quits (Quit()).
    // Frames are paced to Application::targetFrameRate() (-1: the display's rate, by waiting
    // for its refresh). Pointer and keys come from the window while it runs. Focus loss and
    // minimising pause (Pause(true)), regaining focus resumes; while minimised no frames run.
    // Returns the number of frames run.
    long RunWindowed(long maxFrames = -1);

    // Focus loss or minimising (true) and their end (false).
    void Pause(bool paused);
    bool paused() const { return paused_; }
    // Tells every component the application quits and flushes the stored settings.
    void Quit();

private:
    void ApplyScreenSize();
    void ApplyFrameRate(int& appliedRate, bool& vsync);

    World& world_;
    void Step(double seconds);

    Video* video_ = nullptr;
    std::function<void(double)> stepObserver_;
    bool quitSent_ = false;
    bool paused_ = false;
};

} // namespace engine
