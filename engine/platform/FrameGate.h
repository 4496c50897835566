// FrameGate: a wait between two frames of the headless loop, for work on another thread that
// the next frame would otherwise do itself (the first level's preload behind the splash). A
// headless run advances a fixed step per frame, so waiting by polling frame after frame would
// make the number of frames depend on the threads' timing; the gate instead holds the loop
// once, between two frames, until the condition holds or the cap runs out, and the frames
// simulated are the same however long it took. The wait belongs to no frame (the splash's idle
// time), so the frame profile does not count it.
//
// A windowed loop sets realTime(): it never holds (a frozen window would stop the splash), and
// the one asking waits frame by frame on the clock instead. Main thread only.
#pragma once

#include "engine/core/World.h"

#include <functional>
#include <string>

namespace engine {

class FrameGate : public WorldService {
public:
    explicit FrameGate(World&) {}

    // Holds the loop after the current frame until `done()` or `capSeconds` of real time;
    // `late` is the warning logged when the cap runs out first. A newer request replaces one
    // not yet held.
    void HoldUntil(std::function<bool()> done, double capSeconds, std::string late);
    // The loop, between two frames: runs the requested hold, if any. Returns false when the
    // cap ran out first.
    bool Pass();

    bool realTime() const { return realTime_; }
    // A real-time loop drops a hold asked for before it began (by a scene loaded first).
    void SetRealTime(bool realTime);

private:
    std::function<bool()> done_;
    double capSeconds_ = 0.0;
    std::string late_;
    bool realTime_ = false;
};

} // namespace engine
