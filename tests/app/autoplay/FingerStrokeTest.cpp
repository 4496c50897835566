// The bot's finger: where it goes for the cutting edge to land on a point, the events of a
// stroke, and the holds and lifts drawn from the bot's own seed.
#include "app/autoplay/FingerStroke.h"
#include "app/autoplay/LiftSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::autoplay {
namespace {

using engine::InputEventType;
using engine::Vector2;

// Screen y grows upward, so a finger below the blade has the smaller y. The expected points also
// pin the clamp: each coordinate stays between 1 and the screen size less 1.
TEST(FingerStrokeTest, TheFingerGoesAnEighthOfTheScreenBelowTheBladeAndStaysOnTheScreen) {
    struct Case {
        std::string name;
        Vector2 blade, screen, finger;
    };
    // On the reference phone the offset is 1920 / 8 = 240, so a blade at 1000 puts the finger at
    // 760. In landscape it is 1080 / 8 = 135, giving 400 - 135 = 265. The low blade would give 100
    // - 240 = -140, which is held at 1, and x = 2000 is held at 1079.
    const std::vector<Case> cases = {
        {"reference phone", {540, 1000}, {1080, 1920}, {540, 760}},
        {"half size", {270, 500}, {540, 960}, {270, 380}},
        {"landscape", {100, 400}, {1920, 1080}, {100, 265}},
        {"blade low on the screen", {540, 100}, {1080, 1920}, {540, 1}},
        {"blade off the left edge", {-30, 1000}, {1080, 1920}, {1, 760}},
        {"blade off the right edge", {2000, 1000}, {1080, 1920}, {1079, 760}},
    };
    for (const Case& c : cases) {
        const Vector2 finger = FingerForBlade(c.blade, c.screen);
        EXPECT_FLOAT_EQ(finger.x, c.finger.x) << c.name;
        EXPECT_FLOAT_EQ(finger.y, c.finger.y) << c.name;
    }
}

TEST(FingerStrokeTest, AStrokeIsADownMovesAndAnUpWhereTheFingerLastWas) {
    struct Step {
        bool touch;
        Vector2 position;
        bool event;
        InputEventType type;
    };
    // The steps run in order through one stroke, so each expectation depends on the steps before
    // it.
    const std::vector<Step> steps = {
        {false, {10, 10}, false, {}},                         // not touching: nothing
        {true, {100, 200}, true, InputEventType::PointerDown}, // lands
        {true, {100, 200}, false, {}},                         // held still: nothing
        {true, {110, 190}, true, InputEventType::PointerMove}, // drags
        {false, {500, 500}, true, InputEventType::PointerUp},  // lifts where it was
        {false, {500, 500}, false, {}},
        {true, {300, 300}, true, InputEventType::PointerDown}, // lands elsewhere
    };
    // The {0, 0} entries pad the steps that yield no event and are not compared. Entry 4 is the
    // last drag point, not the {500, 500} passed in with the lift.
    const std::vector<Vector2> eventAt = {{0, 0}, {100, 200}, {0, 0}, {110, 190}, {110, 190}, {0, 0}, {300, 300}};
    FingerStroke stroke;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto event = stroke.Step(0.5 * static_cast<double>(i), steps[i].touch, steps[i].position);
        ASSERT_EQ(event.has_value(), steps[i].event) << "step " << i;
        // Checked before the skip below, so the touch state is also verified on steps without an
        // event.
        EXPECT_EQ(stroke.touching(), steps[i].touch) << "step " << i;
        if (!event) continue;
        EXPECT_EQ(event->type, steps[i].type) << "step " << i;
        EXPECT_EQ(event->position, eventAt[i]) << "step " << i;
        EXPECT_DOUBLE_EQ(event->time, 0.5 * static_cast<double>(i));
    }
}

// The finger's state at each frame of `seconds` at 60 Hz.
std::vector<bool> Touches(LiftSchedule schedule, double seconds) {
    std::vector<bool> touches;
    // The schedule is a by-value copy asked at rising times from 0; 300 seconds give 18,000
    // samples.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) touches.push_back(schedule.Touching(frame / 60.0));
    return touches;
}

struct Stretch {
    double start, length;
    bool touching;
};
std::vector<Stretch> Stretches(const std::vector<bool>& touches) {
    std::vector<Stretch> runs;
    for (std::size_t frame = 0; frame < touches.size(); ++frame) {
        // A new run starts at length zero because the line below adds the current frame; a run of
        // one frame thus measures 1/60 s.
        if (runs.empty() || runs.back().touching != touches[frame]) runs.push_back({frame / 60.0, 0.0, touches[frame]});
        runs.back().length += 1.0 / 60.0;
    }
    return runs;
}

TEST(LiftScheduleTest, HoldsForSecondsAndLiftsForAMomentWithinTheSettings) {
    const LiftSchedule::Settings settings;
    const std::vector<Stretch> runs = Stretches(Touches(LiftSchedule(7), 300.0));
    // Stops the test here if there are too few runs, as front() needs at least one.
    ASSERT_GT(runs.size(), 20u);
    EXPECT_TRUE(runs.front().touching);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) { // the last run is cut short by the end
        const double low = runs[i].touching ? settings.minHoldSeconds : settings.minLiftSeconds;
        const double high = runs[i].touching ? settings.maxHoldSeconds : settings.maxLiftSeconds;
        // Holds and lifts may begin and end between frames, so a sampled length can differ from
        // the scheduled one by up to a frame either way.
        EXPECT_GE(runs[i].length, low - 1.0 / 60.0) << "run " << i;
        EXPECT_LE(runs[i].length, high + 1.0 / 60.0) << "run " << i;
    }
}

TEST(LiftScheduleTest, TheSameSeedLiftsAtTheSameFramesAndAnotherSeedDoesNot) {
    // Two separately built schedules must agree on all 7,200 frames, so the draws may depend on
    // nothing but the seed.
    EXPECT_EQ(Touches(LiftSchedule(42), 120.0), Touches(LiftSchedule(42), 120.0));
    EXPECT_NE(Touches(LiftSchedule(42), 120.0), Touches(LiftSchedule(43), 120.0));
}

TEST(LiftScheduleTest, ALiftAskedForIsShortAndRestartsTheHold) {
    const LiftSchedule::Settings settings;
    LiftSchedule schedule(1);
    EXPECT_TRUE(schedule.Touching(0.0));
    schedule.LiftNow(1.0);
    EXPECT_FALSE(schedule.Touching(1.0));
    // Had this call extended the lift, it would end 0.02 s later and the check at 1.0 +
    // shortLiftSeconds would fail.
    schedule.LiftNow(1.02); // already lifted: no longer
    EXPECT_FALSE(schedule.Touching(1.0 + settings.shortLiftSeconds - 0.01));
    EXPECT_TRUE(schedule.Touching(1.0 + settings.shortLiftSeconds));
    // The new hold counts from the end of the lift and lasts at least minHoldSeconds, so the
    // finger must still be down 0.1 s before that minimum runs out.
    EXPECT_TRUE(schedule.Touching(1.0 + settings.shortLiftSeconds + settings.minHoldSeconds - 0.1));
}

} // namespace
} // namespace app::autoplay
