/*
 * Advances a World frame by frame, either by given step lengths or by the steady clock in a
 * window. Both loops send each frame through Step, which tells the observer and then the world,
 * and both check for a quit request before a frame starts. The windowed loop takes in window
 * events, steps, presents and then paces itself; it ends by sending the quit notice, which the
 * headless loop leaves to its caller.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameGate.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Video.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"

#include <chrono>
#include <climits>
#include <thread>

namespace engine {

FrameLoop::FrameLoop(World& world) : world_(world) {
    world_.AddHook(FramePhase::Input, [this] { Input::Poll(world_.time().realtimeSinceStartup); });
    // The write itself runs on the writer thread; this hands over the changes and takes in
    // the previous write's outcome, so a failure is logged from the frame after it.
    world_.AddHook(FramePhase::EndOfFrame, [] {
        if (Prefs::dirty()) Prefs::FlushInBackground();
    });
}

FrameLoop::~FrameLoop() {
    // The backend belongs to the borrowed video, so the renderer must let go of it here.
    if (video_) world_.GetService<RenderSystem>().SetBackend(nullptr);
}

void FrameLoop::SetVideo(Video* video) {
    video_ = video;
    world_.GetService<RenderSystem>().SetBackend(video ? &video->backend() : nullptr);
    if (video_) ApplyScreenSize();
}

void FrameLoop::ApplyScreenSize() {
    const Vector2Int size = video_->drawableSize();
    Screen::Set(size.x, size.y, video_->dpi());
}

void FrameLoop::Step(double seconds) {
    if (stepObserver_) stepObserver_(seconds);
    world_.Step(seconds);
}

long FrameLoop::RunHeadless(long maxFrames, double frameSeconds) {
    return RunHeadless(maxFrames, [frameSeconds](double) { return frameSeconds; });
}

long FrameLoop::RunHeadless(long maxFrames, const std::function<double(double now)>& frameSeconds) {
    FrameGate& gate = world_.GetService<FrameGate>();
    gate.SetRealTime(false);
    long frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !world_.quitRequested()) {
        Step(frameSeconds(world_.time().realtimeSinceStartup));
        ++frames;
        // Passed after the frame is counted, so a hold requested during a frame takes place before
        // the next one. Its result is ignored: a cap that runs out does not end the run.
        gate.Pass();
    }
    return frames;
}

// Does its work when the target rate differs from `appliedRate`; `vsync` then tells the caller
// whether presenting waits for the display or the loop must sleep.
void FrameLoop::ApplyFrameRate(int& appliedRate, bool& vsync) {
    const int fps = Application::targetFrameRate();
    if (fps == appliedRate) return;
    appliedRate = fps;
    // A rate of our own is kept by sleeping; the display's rate by waiting for its refresh,
    // or by sleeping when the platform cannot wait.
    vsync = fps <= 0 && video_->SetVsync(true);
    if (fps > 0) video_->SetVsync(false);
}

long FrameLoop::RunWindowed(long maxFrames) {
    using Clock = std::chrono::steady_clock;
    if (!video_) return 0;
    world_.GetService<FrameGate>().SetRealTime(true);
    // Lives on this stack frame, so the previous source must be back in place before the function
    // returns.
    SdlInputSource input;
    InputSource* previous = Input::source();
    Input::SetSource(&input);

    const Clock::time_point start = Clock::now();
    const auto since = [start](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    Clock::time_point deadline = start;
    double last = 0.0;
    // INT_MIN is no rate a game would ask for, so the first frame sets up vsync.
    int appliedRate = INT_MIN;
    bool vsync = false;
    long frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !world_.quitRequested()) {
        const WindowSignals signals = video_->PollEvents(world_.time().realtimeSinceStartup, input);
        if (signals.quit) break;
        if (signals.pause && *signals.pause != paused_) Pause(*signals.pause);
        if (signals.resized) ApplyScreenSize();
        if (video_->minimised()) {
            video_->WaitForEvents(0.1);
            // Skips the count as well, so minimised time uses up none of `maxFrames`; the quit
            // request is still checked after each wait.
            continue;
        }
        ApplyFrameRate(appliedRate, vsync);
        const double now = since(Clock::now());
        Step(now - last);
        last = now;
        ++frames;
        const Clock::time_point presenting = Clock::now();
        video_->Present();
        if (FrameProfile* profile = world_.profile())
            profile->Add(FrameProfile::GPU_WAIT, std::chrono::duration<double>(Clock::now() - presenting).count());
        if (!vsync) {
            const int fps = appliedRate > 0 ? appliedRate : video_->refreshRate();
            // Deadlines add up, so a slightly late frame is made good by a shorter sleep. The
            // backlog is capped at 50 ms: at 60 fps, after a 200 ms stall, about three frames run
            // without sleeping instead of eleven.
            deadline = std::max(deadline + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)),
                                Clock::now() - std::chrono::milliseconds(50));
            std::this_thread::sleep_until(deadline);
        }
    }
    Input::SetSource(previous);
    Quit();
    return frames;
}

void FrameLoop::Pause(bool paused) {
    paused_ = paused;
    world_.SendApplicationPause(paused);
    if (paused) Prefs::Flush();
}

void FrameLoop::Quit() {
    if (quitSent_) return;
    // Set before the notice goes out, so a handler that calls Quit again returns at once.
    quitSent_ = true;
    world_.SendApplicationQuit();
    Prefs::Flush();
}

} // namespace engine
