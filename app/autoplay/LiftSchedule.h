// LiftSchedule: when the bot's finger leaves the screen. A player lifts the finger now and
// then (and the running strip breaks off when they do); the bot holds for a few seconds, lifts
// for a moment, and holds again, with the lengths drawn from its own seeded generator so that
// the same seed gives the same run without touching the game's random source.
#pragma once

#include <cstdint>

namespace app::autoplay {

class LiftSchedule {
public:
    struct Settings {
        double minHoldSeconds = 10.0;
        double maxHoldSeconds = 18.0;
        double minLiftSeconds = 0.12;
        double maxLiftSeconds = 0.3;
        double shortLiftSeconds = 0.05; // a lift asked for by LiftNow (at least three frames at 60 Hz)
    };

    explicit LiftSchedule(std::uint64_t seed);
    LiftSchedule(std::uint64_t seed, Settings settings);

    // Whether the finger may touch at `time` (seconds, never decreasing between calls). The
    // first call starts the first hold.
    bool Touching(double time);
    // Lifts the finger from `time` for a short moment (to set it down elsewhere); the hold that
    // follows is drawn afresh. No effect while already lifted.
    void LiftNow(double time);

private:
    double Uniform(double low, double high); // from the generator, in [low, high)
    void StartHold(double time);

    Settings settings_;
    std::uint64_t state_;
    bool started_ = false;
    double holdEnd_ = 0.0; // the finger lifts at this time
    double liftEnd_ = 0.0; // and touches again at this one
};

} // namespace app::autoplay
