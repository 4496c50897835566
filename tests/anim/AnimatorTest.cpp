// The Animator: parameters and their faults, transitions by condition and exit time, trigger
// consumption, clips played in game time or scrubbed by a float, enable and disable, the
// controller file format and authoring the component in a scene file.
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestSupport.h"

#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace animtest;
using ::testing::HasSubstr;

namespace {

// Runs an Animator on one object, "knife", through world frames of a fixed 0.25 s and checks which
// state it is in, what its clips do to the transform and what it logs. The fixture writes clip and
// controller JSON as content, then loads it back as assets, so the loaders are exercised as well.
// A typical test sets parameters, steps the world and reads the state: a parameter has no effect
// on the state until the next frame. A quarter second is exact in binary, so clip times add up
// without rounding.
constexpr double DT = 0.25;

// x over time, linear: 0 -> 2 in 1 s (`loop` true or false).
std::string MoveClip(bool loop) {
    // The last two numbers of each key are slopes. Both are 2, the same as the rise of 2 over 1 s,
    // which keeps the curve a straight line: one 0.25 s frame moves x by 0.5. Other slopes would
    // bend it and break the per-frame values expected below.
    return std::string(R"({"length": 1, "loop": )") + (loop ? "true" : "false") +
           R"(, "tracks": [{"property": "localPosition", "x": [[0, 0, 2, 2], [1, 2, 2, 2]]}]})";
}

// "Once" stands first but the entry is "Idle", which lets a test tell the entry from the first
// state. Far is entered above 0.5 and left below 0.2, so a value between the two changes nothing
// in either state. Cut has no transition of its own and can be left through the any-state one to
// Pop. Idle, Hover and Far have no clip and leave the transform alone.
const char* KNIFE_CONTROLLER = R"({
    "parameters": {"hover1": false, "hover2": true, "PROGRESS": 0.5, "dist": 0, "go": "trigger",
                   "DECORATE": "trigger", "loop": false},
    "entry": "Idle",
    "states": [
      {"name": "Once", "clip": "anims/move.json",
       "transitions": [{"to": "Looping", "conditions": [{"parameter": "loop"}]}]},
      {"name": "Looping", "clip": "anims/move_loop.json", "speed": 2},
      {"name": "Idle", "transitions": [
         {"to": "Hover", "conditions": [{"parameter": "hover1"}]},
         {"to": "Far", "conditions": [{"parameter": "dist", "mode": "greater", "threshold": 0.5}]},
         {"to": "Cut", "conditions": [{"parameter": "DECORATE"}]}]},
      {"name": "Hover", "transitions": [{"to": "Idle", "conditions": [{"parameter": "hover1", "mode": "ifNot"}]}]},
      {"name": "Far", "transitions": [{"to": "Idle", "conditions": [{"parameter": "dist", "mode": "less", "threshold": 0.2}]}]},
      {"name": "Pop", "clip": "anims/pop.json", "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Cut", "clip": "anims/cut.json", "timeParameter": "PROGRESS"}
    ],
    "anyState": [{"to": "Pop", "conditions": [{"parameter": "go"}]}]
})";

class AnimatorTest : public AnimContentTest {
protected:
    // The clips must be on disk before the controller is loaded, because a controller that names a
    // missing clip fails to load.
    void SetUp() override {
        AnimContentTest::SetUp();
        Write("anims/move.json", MoveClip(false));
        Write("anims/move_loop.json", MoveClip(true));
        Write(
            "anims/pop.json",
            R"({"length": 0.5, "tracks": [{"property": "localScale", "x": [[0, 1], [0.5, 2]]}]})");
        // Here too the slope of 2 matches the rise, 4 over 2 s, so x is twice the clip time in
        // seconds.
        Write(
            "anims/cut.json",
            R"({"length": 2, "tracks": [{"property": "localPosition", "x": [[0, 0, 2, 2], [2, 4, 2, 2]]}]})");
        Write("anims/knife.controller.json", KNIFE_CONTROLLER);
        knife = world.CreateGameObject("knife");
        animator = knife->AddComponent<Animator>();
        animator->SetController(Load<AnimatorController>("anims/knife.controller.json"));
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // with an animator that has no controller.
        ASSERT_TRUE(animator->controller());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(DT);
    }
    // Reads the channel that the move and cut clips drive. The pop clip drives localScale instead
    // and does not show up here.
    float X() const { return knife->transform()->localPosition().x; }

    GameObject* knife = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    EXPECT_FALSE(animator->GetBool("hover1"));
    EXPECT_TRUE(animator->GetBool("hover2"));
    EXPECT_FLOAT_EQ(animator->GetFloat("PROGRESS"), 0.5f);
    // GetBool also reads triggers, which is how the tests see whether one is still pending.
    EXPECT_FALSE(animator->GetBool("go")) << "a trigger starts unset";

    animator->SetBool("hover1", true);
    animator->SetBool("hover2", false);
    animator->SetFloat("dist", 0.25f);
    // No frame runs in this test, so the any-state transition on "go" gets no chance to consume
    // the trigger before it is read and reset.
    animator->SetTrigger("go");
    EXPECT_TRUE(animator->GetBool("hover1"));
    EXPECT_FALSE(animator->GetBool("hover2"));
    EXPECT_FLOAT_EQ(animator->GetFloat("dist"), 0.25f);
    EXPECT_TRUE(animator->GetBool("go"));
    animator->ResetTrigger("go");
    EXPECT_FALSE(animator->GetBool("go"));
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersWarnOnceAndChangeNothing) {
    LogCapture log;
    animator->SetBool("hover3", true);
    animator->SetBool("hover3", true);
    // The third use of the unknown name, this time a read. It gives false and adds no warning of
    // its own: setter and getter share the one warning counted below.
    EXPECT_FALSE(animator->GetBool("hover3"));
    // The values are not converted: 1.0 does not turn the bool on, and neither does firing it as a
    // trigger.
    animator->SetFloat("hover1", 1.0f);
    animator->SetTrigger("hover1");
    EXPECT_FALSE(animator->GetBool("hover1"));
    EXPECT_EQ(animator->GetFloat("go"), 0.0f);

    EXPECT_EQ(
        log.Count(LogType::Warning, R"(Animator on "knife": parameter "hover3" does not exist)"),
        1);
    EXPECT_EQ(log.Count(LogType::Warning,
                        R"(Animator on "knife": parameter "hover1" is a bool, not a float)"),
              1);
    // "hover1" is warned about twice, once per wrong type asked for. The once-only rule therefore
    // goes by the whole fault, not by the parameter name alone.
    EXPECT_EQ(log.Count(LogType::Warning,
                        R"(Animator on "knife": parameter "hover1" is a bool, not a trigger)"),
              1);
    EXPECT_EQ(log.Count(LogType::Warning,
                        R"(Animator on "knife": parameter "go" is a trigger, not a float)"),
              1);
    EXPECT_EQ(log.Count(LogType::Warning), 4);

    // Without a controller the same rule holds: two calls and a frame give a single warning, and
    // the state name is empty rather than an error.
    Animator* bare = world.CreateGameObject("bare")->AddComponent<Animator>();
    bare->SetTrigger("go");
    bare->SetTrigger("go");
    world.Step(DT);
    EXPECT_EQ(log.Count(LogType::Warning, R"(Animator on "bare" has no controller)"), 1);
    EXPECT_EQ(bare->currentState(), "");
}

TEST_F(AnimatorTest, TransitionsFollowBoolAndFloatConditions) {
    struct Frame {
        std::function<void(Animator&)> set;
        const char* state;
    };
    // Each row sets its parameter, runs one frame and names the state expected after it. Values
    // carry over from row to row: dist is set to 0.9 while in Hover, is ignored there, and takes
    // the animator to Far two rows later, one frame after it is back in Idle.
    const Frame frames[] = {
        {[](Animator&) {}, "Idle"},
        {[](Animator& a) { a.SetBool("hover1", true); }, "Hover"},
        {[](Animator& a) { a.SetFloat("dist", 0.9f); }, "Hover"}, // only Idle leads to Far
        {[](Animator& a) { a.SetBool("hover1", false); }, "Idle"},
        {[](Animator&) {}, "Far"},                              // one transition per frame
        {[](Animator& a) { a.SetFloat("dist", 0.2f); }, "Far"}, // not less than 0.2
        {[](Animator& a) { a.SetFloat("dist", 0.1f); }, "Idle"},
        {[](Animator& a) { a.SetFloat("dist", 0.5f); }, "Idle"}, // not greater than 0.5
        {[](Animator& a) { a.SetFloat("dist", 0.51f); }, "Far"},
    };
    // Read before any frame has run: setting the controller is enough to put the animator in its
    // entry state.
    EXPECT_EQ(animator->currentState(), "Idle") << "the entry state, not the first one";
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        frames[i].set(*animator);
        Step();
        EXPECT_EQ(animator->currentState(), frames[i].state) << "frame " << i;
    }
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    Step();
    animator->SetTrigger("go");
    Step();
    EXPECT_EQ(animator->currentState(), "Pop") << "any-state transition";
    EXPECT_FALSE(animator->GetBool("go")) << "consumed by the transition";
    // Pop (0.5 s) leaves by its exit time once it has played through.
    Step();
    // The frame that entered Pop showed time 0, so this one is 0.25 s into a 0.5 s clip.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    Step();
    // The exit time is reached in this frame but acted on in the next, so the last pose, scale 2,
    // is visible for one frame before Idle takes over.
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(knife->transform()->localScale().x, 2.0f);
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerNoTransitionTestsStaysSetUntilOneDoes) {
    animator->SetBool("hover1", true);
    Step();
    ASSERT_EQ(animator->currentState(), "Hover");
    animator->SetTrigger("DECORATE");
    // Three frames pass to show that a pending trigger does not expire. It is cleared by a
    // transition that uses it, not by time.
    Step(3);
    EXPECT_TRUE(animator->GetBool("DECORATE")) << "Hover has no transition on it";
    animator->SetBool("hover1", false);
    // Two frames are needed from here: this one goes from Hover to Idle, and since a frame makes
    // one transition at most, Idle gets to test "DECORATE" in the next.
    Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    Step();
    EXPECT_EQ(animator->currentState(), "Cut");
    EXPECT_FALSE(animator->GetBool("DECORATE"));
}

// Clip times are counted from the frame of entry, which shows time 0.
TEST_F(AnimatorTest, ClipPlaysInGameTimeClampedOrLooping) {
    // This controller has no entry, so the first state is the starting one. In the shared
    // controller no transition leads to Once, so its clamped clip could not be reached there.
    Write("anims/play.controller.json", R"({"parameters": {"loop": false}, "states": [
        {"name": "Once", "clip": "anims/move.json",
         "transitions": [{"to": "Looping", "conditions": [{"parameter": "loop"}]}]},
        {"name": "Looping", "clip": "anims/move_loop.json", "speed": 2}]})");
    animator->SetController(Load<AnimatorController>("anims/play.controller.json"));
    ASSERT_EQ(animator->currentState(), "Once") << "the first state without an entry";
    // x is twice the time: 0.25 s gives 0.5 and 1 s gives 2. From the fifth frame on the clip is
    // over and holds its last value.
    const float once[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f};
    for (std::size_t i = 0; i < std::size(once); ++i) {
        Step();
        EXPECT_FLOAT_EQ(X(), once[i]) << "frame " << i;
    }
    // Seven frames make six advances after entry, 1.5 s of a 1 s clip. The pose is clamped but
    // normalizedTime keeps counting, which lets it tell how long a finished clip has been held.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.5f);

    animator->SetBool("loop", true);
    // The clip time goes 0, 0.5, 1, 1.5, 2. The whole seconds wrap to the start of the clip and
    // give 0 rather than 2.
    const float looping[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f}; // speed 2: half a second a frame
    for (std::size_t i = 0; i < std::size(looping); ++i) {
        Step();
        EXPECT_NEAR(X(), looping[i], 1e-5f) << "frame " << i;
    }
    // Four advances of 0.25 s at speed 2. stateTime includes the speed and does not wrap with the
    // loop.
    EXPECT_FLOAT_EQ(animator->stateTime(), 2.0f);
}

TEST_F(AnimatorTest, FloatScrubbedStateFollowsItsParameterNotTime) {
    animator->SetTrigger("DECORATE");
    Step();
    ASSERT_EQ(animator->currentState(), "Cut");
    struct Case {
        float progress, x;
    };
    // The parameter is a fraction of the 2 s clip: 0.25 is 0.5 s, where x is 1. Values outside 0
    // to 1 are held at the ends, so 1.5 gives the last pose and -1 the first.
    const Case cases[] = {{0.5f, 2.0f}, {0.25f, 1.0f}, {1.0f, 4.0f}, {1.5f, 4.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        animator->SetFloat("PROGRESS", c.progress);
        // Two frames rather than one: if game time moved the clip as well, the second would push x
        // past the expected value.
        Step(2);
        EXPECT_FLOAT_EQ(X(), c.x) << "PROGRESS " << c.progress;
        EXPECT_FLOAT_EQ(animator->normalizedTime(), std::clamp(c.progress, 0.0f, 1.0f));
    }
}

TEST_F(AnimatorTest, DisabledAnimatorMovesNothingAndStartsOverWhenEnabled) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keepStateOnDisable" : "reset on disable");
        animator->keepStateOnDisable = keep;
        // The first pass ends with "go" still set, so each pass hands the animator its controller
        // anew before setting anything.
        animator->SetController(Load<AnimatorController>("anims/knife.controller.json"));
        animator->SetTrigger("DECORATE");
        animator->SetFloat("PROGRESS", 0.25f);
        Step();
        ASSERT_EQ(animator->currentState(), "Cut");
        ASSERT_FLOAT_EQ(X(), 1.0f);

        animator->SetEnabled(false);
        // Either change would show if the animator ran: 0.75 would put x at 3, and "go" would lead
        // to Pop.
        animator->SetFloat("PROGRESS", 0.75f);
        animator->SetTrigger("go");
        Step(3);
        EXPECT_FLOAT_EQ(X(), 1.0f) << "nothing moves while disabled";

        animator->SetEnabled(true);
        // No frame has run since enabling, so the state is already decided at this point: Cut is
        // kept, or Idle is back, depending on the flag.
        EXPECT_EQ(animator->currentState(), keep ? "Cut" : "Idle");
        // This fixes when the reset happens. If it ran on enabling, the value would be back at its
        // default of 0.5.
        EXPECT_FLOAT_EQ(animator->GetFloat("PROGRESS"), 0.75f)
            << "set while disabled, after the reset";
        EXPECT_TRUE(animator->GetBool("go"));
        // Enabling alone leaves x at 1. Put back to 0, it makes the next pass reach 1 through the
        // clip and not by leftover.
        knife->transform()->SetLocalPosition(Vector3(0.0f));
    }
}

TEST_F(AnimatorTest, MissingClipTargetWarnsOncePerAnimator) {
    Write("anims/handle.json",
          R"({"tracks": [{"path": "Handle", "property": "localPosition", "x": [[0, 1]]}]})");
    Write("anims/handle.controller.json",
          R"({"states": [{"name": "Spin", "clip": "anims/handle.json"}]})");
    animator->SetController(Load<AnimatorController>("anims/handle.controller.json"));
    // The capture starts after the controller is set, so the warning it counts has to come from
    // the three frames, not from SetController.
    LogCapture log;
    Step(3);
    EXPECT_EQ(
        log.Count(
            LogType::Warning,
            R"(Animator on "knife": clip "anims/handle.json" cannot animate "Handle": no object at this path)"),
        1);
}

TEST_F(AnimatorTest, ControllerFileFaultsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A condition without a "mode" counts as "if", which is why the plain condition on the float
    // "p" is refused. The last text also lacks "states", yet the unknown field is what gets
    // reported, so the check for unknown names comes before that one.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         R"(field "states[0].transitions[0].to": no state "B" in this controller)"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "go"}]}]}]})",
         R"(field "states[0].transitions[0].conditions[0].parameter": no parameter "go" in this controller)"},
        {R"({"parameters": {"go": "trigger"}, "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"parameter": "go", "mode": "greater"}]}]}]})",
         R"(field "states[0].transitions[0].conditions[0].mode": mode "greater" does not apply to the trigger parameter "go")"},
        {R"({"parameters": {"p": 0}, "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"parameter": "p"}]}]}]})",
         R"(mode "if" does not apply to the float parameter "p")"},
        {R"({"parameters": {"go": "trigger"}, "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"parameter": "go", "mode": "ifNot"}]}]}]})",
         R"(mode "ifNot" does not apply to the trigger parameter "go")"},
        {R"({"parameters": {"b": true}, "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "equals"}]}]}]})",
         R"(conditions[0].mode": unknown mode "equals"; expected if, ifNot, greater or less)"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         R"(field "states[0].transitions[0]": a transition needs a condition or an exit time)"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 0.5}]})",
         R"(field "anyState[0].exitTime": a transition from any state has no exit time)"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         R"(field "states[1].name": two states are named "A")"},
        {R"({"states": [{"clip": null}]})", R"(field "states[0].name": a state needs a name)"},
        {R"({"states": []})", R"(field "states": a controller needs at least one state)"},
        {R"({"entry": "B", "states": [{"name": "A"}]})",
         R"(field "entry": no state "B" in this controller)"},
        {R"({"parameters": {"on": true}, "states": [{"name": "A", "timeParameter": "on"}]})",
         R"(field "states[0].timeParameter": "on" is not a float parameter)"},
        {R"({"parameters": {"on": "yes"}, "states": [{"name": "A"}]})",
         R"(field "parameters.on": expected true, false, a number or "trigger", got "yes")"},
        {R"({"parameters": [], "states": [{"name": "A"}]})",
         R"(field "parameters": expected an object of parameter names and default values)"},
        {R"({"states": [{"name": "A", "clip": "anims/none.json"}]})",
         R"(field "states[0].clip": missing asset "anims/none.json")"},
        {R"({"states": [{"name": "A", "clip": "anims/bad.json"}]})",
         R"(field "states[0].clip": asset "anims/bad.json" failed to load: anims/bad.json, field "loop")"},
        {R"({"states": [{"name": "A", "speeed": 2}]})",
         R"(field "states[0].speeed": AnimatorState has no field of this name)"},
        {R"({"state": []})", R"(field "state": AnimatorController has no field of this name)"},
    };
    // Written before the loop because one case names it as its clip. That case expects the clip's
    // own error to be carried inside the controller's.
    Write("anims/bad.json", R"({"loop": "yes"})");
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            AnimatorController::FromJson(Json::parse(c.text), "anims/test.controller.json", error))
            << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
        // The controller's file comes first even when the fault lies in a clip it refers to, so
        // the author sees where the reference is.
        EXPECT_THAT(error, ::testing::StartsWith("anims/test.controller.json")) << c.text;
    }
}

TEST_F(AnimatorTest, IsAuthoredInSceneFilesByControllerPath) {
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(
        ContentFile::LoadObjects(world, Json::parse(R"({"objects": [{"id": "star", "components": [
        {"type": "Animator", "fields": {"controller": "anims/knife.controller.json", "keepStateOnDisable": true}}]}]})"),
                                 "scenes/test.json", world.activeScene().handle, roots, error))
        << error;
    ASSERT_EQ(roots.size(), 1u);
    const Animator* star = roots[0]->GetComponent<Animator>();
    ASSERT_NE(star, nullptr);
    // SetUp has loaded this path before. Equal pointers show that a scene gets the asset already
    // in memory, not a second copy of it.
    EXPECT_EQ(star->controller(), animator->controller()) << "one shared controller asset";
    EXPECT_TRUE(star->keepStateOnDisable);
    // Loading the scene is enough to enter the start state; no frame has been run.
    EXPECT_EQ(star->currentState(), "Idle");

    EXPECT_FALSE(
        ContentFile::LoadObjects(world, Json::parse(R"({"objects": [{"id": "star", "components": [
        {"type": "Animator", "fields": {"controller": "anims/nothing.controller.json"}}]}]})"),
                                 "scenes/test.json", world.activeScene().handle, roots, error));
    // The message leads from scene file to object id, component and field, so a bad path can be
    // found without a debugger.
    EXPECT_THAT(
        error,
        HasSubstr(
            R"(scenes/test.json: object "star", component Animator, field "controller": missing asset)"));
}

} // namespace
