#include "engine/platform/FrameLoop.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace engine {

FrameLoop::FrameLoop(World& world) : world_(world) {
    world_.AddHook(FramePhase::Input, [this] { Input::Poll(world_.time().realtimeSinceStartup); });
    world_.AddHook(FramePhase::EndOfFrame, [] {
        if (Prefs::dirty()) Prefs::Flush();
    });
}

long FrameLoop::RunHeadless(long maxFrames, double frameSeconds) {
    long frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !world_.quitRequested()) {
        world_.Step(frameSeconds);
        ++frames;
    }
    return frames;
}

void FrameLoop::Pause(bool paused) {
    world_.SendApplicationPause(paused);
    if (paused) Prefs::Flush();
}

void FrameLoop::Quit() {
    if (quitSent_) return;
    quitSent_ = true;
    world_.SendApplicationQuit();
    Prefs::Flush();
}

} // namespace engine
