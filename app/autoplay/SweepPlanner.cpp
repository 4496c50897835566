// The top-to-bottom-and-back sweep over the turning fruit.
#include "app/autoplay/SweepPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace app::autoplay {

namespace {
// How far ahead of its centre line, in rings, the blade reaches: skin there is skin at the blade.
constexpr float BLADE_REACH_IN_RINGS = 0.5f;
} // namespace

SweepPlanner::SweepPlanner(int bandCount) : SweepPlanner(bandCount, Settings{}) {}

SweepPlanner::SweepPlanner(int bandCount, Settings settings)
    : settings_(settings), bandCount_(std::max(bandCount, 1)), polar_(BandCentreAngle(0, bandCount_)),
      pace_(settings.maxCutPace) {}

float SweepPlanner::ringAngle() const { return std::numbers::pi_v<float> / static_cast<float>(bandCount_); }

float SweepPlanner::endAngle() const { return BandCentreAngle(direction_ > 0 ? bandCount_ - 1 : 0, bandCount_); }

bool SweepPlanner::IsClean(const SkinBand& band) const {
    return band.skinLeft <= std::max(settings_.cleanMinimum,
                                     static_cast<int>(settings_.cleanShare * static_cast<float>(band.vertices)));
}

bool SweepPlanner::InView(const SkinBand& band) const {
    return !IsClean(band) && band.skinFacing > settings_.cleanMinimum;
}

SweepPlanner::Aim SweepPlanner::Step(const std::vector<SkinBand>& bands, const Frame& frame) {
    Aim aim;
    if (static_cast<int>(bands.size()) == bandCount_) {
        AdaptPace(bands, frame.turns);
        // With every ring clean the blade holds still.
        exhausted_ = std::all_of(bands.begin(), bands.end(), [this](const SkinBand& b) { return IsClean(b); });
        if (!exhausted_ && SkinInViewAtBlade(bands)) {
            Cut(bands, frame, aim);
        } else if (!exhausted_) {
            endTurns_ = 0.0f;
            Travel(bands, frame.seconds, aim);
        }
    }
    aim.polarAngle = polar_;
    return aim;
}

bool SweepPlanner::SkinInViewAtBlade(const std::vector<SkinBand>& bands) const {
    const float reach = static_cast<float>(direction_) * BLADE_REACH_IN_RINGS * ringAngle();
    const std::size_t ahead = static_cast<std::size_t>(BandOfAngle(polar_ + reach, bandCount_));
    return InView(bands[static_cast<std::size_t>(band())]) || InView(bands[ahead]);
}

template <class Test>
int SweepPlanner::NextRing(int direction, Test test) const {
    for (int ring = band() + direction; ring >= 0 && ring < bandCount_; ring += direction)
        if (test(ring)) return ring;
    return -1;
}

void SweepPlanner::Cut(const std::vector<SkinBand>& bands, const Frame& frame, Aim& aim) {
    if (!frame.touching) return; // a lifted finger leaves no gap behind
    // A blade that misses its aim (the camera still moving to show that part of the fruit)
    // waits for a moment, then goes on as if it cut.
    offTargetTime_ = frame.onTarget ? 0.0f : offTargetTime_ + frame.seconds;
    if (!frame.onTarget && offTargetTime_ < settings_.offTargetSeconds) return;
    if (polar_ != endAngle()) return MoveToward(endAngle(), ringAngle() * pace_ * frame.turns);
    // The end ring (a pole) passes under a blade held still there in one turn.
    endTurns_ += frame.turns;
    if (endTurns_ >= settings_.endTurns || !InView(bands[static_cast<std::size_t>(band())])) Reverse(aim);
}

void SweepPlanner::Travel(const std::vector<SkinBand>& bands, float seconds, Aim& aim) {
    const auto skinned = [&](int ring) { return !IsClean(bands[static_cast<std::size_t>(ring)]); };
    const auto inView = [&](int ring) { return InView(bands[static_cast<std::size_t>(ring)]); };
    const bool skinBehind = NextRing(-direction_, skinned) >= 0;
    if ((NextRing(direction_, skinned) < 0 || polar_ == endAngle()) && skinBehind) Reverse(aim);

    const float step = settings_.travelSpeed * seconds;
    // Skin in view draws the blade; else it sweeps on over the skinned part until some comes.
    if (const int ring = NextRing(direction_, inView); ring >= 0) return GoToRing(ring, step, aim);
    const int ring = NextRing(direction_, skinned);
    if (ring >= 0 && std::abs(ring - band()) > settings_.jumpBands) return GoToRing(ring, step, aim);
    // The blade's own ring may be the last with skin: it waits there for the skin to come round.
    if (ring >= 0 || !skinned(band())) MoveToward(endAngle(), step);
}

void SweepPlanner::GoToRing(int ring, float step, Aim& aim) {
    // The near edge of the ring: cutting starts as soon as the blade reaches it.
    const float goal = BandCentreAngle(ring, bandCount_) - static_cast<float>(direction_) * 0.5f * ringAngle();
    if (std::abs(ring - band()) <= settings_.jumpBands) return MoveToward(goal, step);
    aim.jump = true;
    polar_ = goal;
}

void SweepPlanner::MoveToward(float goal, float step) {
    polar_ = std::abs(goal - polar_) <= step ? goal : polar_ + std::copysign(step, goal - polar_);
}

void SweepPlanner::AdaptPace(const std::vector<SkinBand>& bands, float turns) {
    int skin = 0;
    for (const SkinBand& band : bands) skin += band.skinLeft;
    // More skin than before means the caller now looks more finely: watch from here.
    if (leastSkin_ < 0 || skin > leastSkin_) leastSkin_ = skin;
    if (skin < leastSkin_ - settings_.cleanMinimum) {
        leastSkin_ = skin;
        turnsSinceGain_ = 0.0f;
    }
    turnsSinceGain_ += turns;
    steadyTurns_ += turns;
    if (turnsSinceGain_ >= settings_.stallTurns) {
        pace_ = std::max(settings_.minCutPace, pace_ * 0.5f);
        turnsSinceGain_ = 0.0f;
        steadyTurns_ = 0.0f;
    } else if (steadyTurns_ >= settings_.steadyTurns) {
        pace_ = std::min(settings_.maxCutPace, pace_ * 2.0f);
        steadyTurns_ = 0.0f;
    }
}

void SweepPlanner::Reverse(Aim& aim) {
    direction_ = -direction_;
    endTurns_ = 0.0f;
    aim.reversed = true;
}

} // namespace app::autoplay
