// Holds and lifts of the bot's finger.
#include "app/autoplay/LiftSchedule.h"

namespace app::autoplay {

// Alternates holds and lifts through two end times, which Touching compares with the clock and
// LiftNow can bring forward.
LiftSchedule::LiftSchedule(std::uint64_t seed) : LiftSchedule(seed, Settings{}) {}

LiftSchedule::LiftSchedule(std::uint64_t seed, Settings settings) : settings_(settings), state_(seed) {}

bool LiftSchedule::Touching(double time) {
    if (!started_) {
        started_ = true;
        StartHold(time);
    }
    if (time < holdEnd_) return true;
    if (time < liftEnd_) return false;
    // The new hold runs from this call, not from liftEnd_, so a late frame does not shorten it.
    StartHold(time);
    return true;
}

void LiftSchedule::LiftNow(double time) {
    // Without this, a request repeated each frame would keep pushing the lift's end away.
    if (started_ && time >= holdEnd_ && time < liftEnd_) return;
    started_ = true;
    holdEnd_ = time;
    liftEnd_ = time + settings_.shortLiftSeconds;
}

void LiftSchedule::StartHold(double time) {
    // The hold is drawn before the lift; swapping the draws would change the run a seed gives.
    holdEnd_ = time + Uniform(settings_.minHoldSeconds, settings_.maxHoldSeconds);
    liftEnd_ = holdEnd_ + Uniform(settings_.minLiftSeconds, settings_.maxLiftSeconds);
}

double LiftSchedule::Uniform(double low, double high) {
    // SplitMix64: small, and the same numbers on every platform (the standard library's
    // distributions are not).
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so unit stays below 1.
    const double unit = static_cast<double>(z >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

} // namespace app::autoplay
