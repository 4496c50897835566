// SweepPlanner: where along the turning fruit, from its top to its bottom, the blade goes,
// frame by frame. The fruit turns under the blade, so the planner only chooses the height (a
// polar angle); it reasons about rings of the fruit (SkinBands).
//
// The blade sweeps from the top to the bottom and back. Where skin is coming round to the
// blade it slows to a cutting pace, counted in rings per turn of the fruit; over rings with no
// skin coming it hurries on, and across a long clean stretch it jumps with the finger lifted.
// The sweep turns round at the end of the fruit (after the end ring had its turn under the
// blade) or where no skin is left ahead, so it keeps to the part that still needs peeling.
//
// A quick pace lets the strip grow with the blade's travel, but crosses each ring in a part of
// a turn, and a sweep that keeps step with the turn would cross the same part each time. So
// when a turn and a half passes without skin coming off, the pace halves, down to one ring per
// turn: a helix whose coils overlap (rings are narrower than the blade), which misses nothing.
// After a few turns of steady peeling it quickens again.
#pragma once

#include "app/autoplay/SkinBands.h"

#include <vector>

namespace app::autoplay {

class SweepPlanner {
public:
    struct Settings {
        float cleanShare = 0.01f;     // a ring with at most this share of its vertices skinned is clean,
        int cleanMinimum = 3;         // or with at most this many
        float maxCutPace = 6.0f;      // rings per turn while cutting skin, at most
        float minCutPace = 1.0f;      // and at least
        float stallTurns = 1.5f;      // turns without skin coming off that halve the pace
        float steadyTurns = 3.0f;     // turns of steady peeling that double it
        float travelSpeed = 1.5f;     // radians per second over skin out of view or clean rings
        int jumpBands = 3;            // a ring farther away is reached by lifting the finger
        float endTurns = 1.0f;        // longest stay at the end ring while skin there is in view
        float offTargetSeconds = 1.0f; // a blade that misses its aim waits this long before going on
    };

    // What happened in the frame.
    struct Frame {
        float turns = 0.0f;    // how far the fruit turned, in revolutions
        float seconds = 0.0f;  // frame time
        bool touching = false; // the finger was down
        bool onTarget = false; // the blade cut where it was aimed
    };

    struct Aim {
        float polarAngle = 0.0f; // where the blade goes: radians from the top of the fruit
        bool jump = false;       // set down far from the last aim: lift the finger first
        bool reversed = false;   // the sweep turned round at this step
    };

    // Starts on the top ring, sweeping down.
    explicit SweepPlanner(int bandCount);
    SweepPlanner(int bandCount, Settings settings);

    // One frame; `bands` has one entry per ring (CountSkinBands).
    Aim Step(const std::vector<SkinBand>& bands, const Frame& frame);

    // The last Step found every ring clean: the caller may look at the skin more finely (a
    // lower alpha threshold).
    bool exhausted() const { return exhausted_; }

    int band() const { return BandOfAngle(polar_, bandCount()); }
    float pace() const { return pace_; }
    int direction() const { return direction_; }
    int bandCount() const { return bandCount_; }
    bool IsClean(const SkinBand& band) const;
    bool InView(const SkinBand& band) const; // skin enough faces the camera to be worth cutting

private:
    bool SkinInViewAtBlade(const std::vector<SkinBand>& bands) const;
    // The first ring after the blade's, in `direction`, that passes `test`; -1 if none.
    template <class Test>
    int NextRing(int direction, Test test) const;
    void Cut(const std::vector<SkinBand>& bands, const Frame& frame, Aim& aim);
    void Travel(const std::vector<SkinBand>& bands, float seconds, Aim& aim);
    // To the near edge of `ring`: a slide of at most `step`, or a jump when it is far.
    void GoToRing(int ring, float step, Aim& aim);
    void MoveToward(float goal, float step);
    void Reverse(Aim& aim);
    // Halves the pace after a stall, doubles it after steady peeling.
    void AdaptPace(const std::vector<SkinBand>& bands, float turns);
    float ringAngle() const;
    float endAngle() const; // the centre line of the end ring the sweep is heading for

    Settings settings_;
    int bandCount_;
    float polar_ = 0.0f;
    int direction_ = 1;
    float endTurns_ = 0.0f;      // turns spent at the end ring in this sweep
    float offTargetTime_ = 0.0f; // seconds the blade has missed its aim while touching
    bool exhausted_ = false;
    float pace_;                  // rings per turn while cutting
    int leastSkin_ = -1;          // the least skin left seen in this stall watch
    float turnsSinceGain_ = 0.0f; // turns since skin last came off
    float steadyTurns_ = 0.0f;    // turns of peeling without a stall
};

} // namespace app::autoplay
