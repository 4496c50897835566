// Routines: each wait, and every way a routine ends.
#include "CoreTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace coretest;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types are registered before the first Recorder is added, and Create comes after the
        // world member exists to receive the object.
        RegisterTestTypes();
        host = GameObject::Create("host")->AddComponent<Recorder>();
    }
    // Advances whole frames of 0.1 s and returns the frame count at which `steps` changed.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    World world;
    Recorder* host = nullptr;
    std::vector<std::string> steps;
};

// The routine keeps the pointer in its own frame across waits, so the vector must outlive the
// routine.
Routine Counter(std::vector<std::string>* out) {
    out->push_back("start");
    co_await NextFrame();
    out->push_back("frame " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    out->push_back("frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCall) {
    const RoutineHandle h = host->StartRoutine(Counter(&steps));
    EXPECT_THAT(steps, ElementsAre("start"));
    EXPECT_TRUE(world.routines().IsRunning(h));
    // The two waits end in frames 1 and 2, and the body ends in frame 2; the third frame shows
    // that nothing more is added.
    Frames(3);
    EXPECT_THAT(steps, ElementsAre("start", "frame 1", "frame 2"));
    EXPECT_FALSE(world.routines().IsRunning(h));
}

Routine Waiter(std::vector<std::string>* out, float seconds, bool realTime) {
    if (realTime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    out->push_back("done at " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, SecondsOfGameTimeFollowTheTimeScale) {
    struct Case {
        bool realTime;
        float timeScale;
        const char* expected;
    };
    // 0.5 s at 0.1 s frames: frame 5 in either clock at scale 1; game time at scale 0.5 needs
    // ten frames, real time still five; at scale 0 game time never arrives.
    const Case cases[] = {{false, 1.0f, "done at 5"}, {true, 1.0f, "done at 5"},
                          {false, 0.5f, "done at 10"}, {true, 0.5f, "done at 5"},
                          {true, 0.0f, "done at 5"}};
    for (const Case& c : cases) {
        // Create names no world, so the new one must exist before h is made in order to receive
        // it. It also starts the frame count afresh, which the "done at" numbers rely on.
        World fresh;
        Recorder* h = GameObject::Create("h")->AddComponent<Recorder>();
        std::vector<std::string> out;
        Time::SetTimeScale(c.timeScale);
        h->StartRoutine(Waiter(&out, 0.5f, c.realTime));
        // Twelve frames cover the slowest case, 0.5 s at half speed, which takes ten.
        for (int i = 0; i < 12; ++i) fresh.Step(0.1);
        EXPECT_THAT(out, ElementsAre(c.expected)) << "real time " << c.realTime << ", scale " << c.timeScale;
    }
    World paused;
    Recorder* h = GameObject::Create("h")->AddComponent<Recorder>();
    std::vector<std::string> out;
    Time::SetTimeScale(0.0f);
    h->StartRoutine(Waiter(&out, 0.5f, false));
    // Twenty frames are 2 s of real time, four times the wait, yet no game time passes.
    for (int i = 0; i < 20; ++i) paused.Step(0.1);
    EXPECT_TRUE(out.empty());
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
    bool open = false;
    int checks = 0;
    // The coroutine reaches its captures through the lambda object, so gate has to stay alive for
    // as long as the routine runs; calling a temporary lambda here would leave it dangling.
    auto gate = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return open;
        });
        steps.push_back("through");
        co_await WaitWhile([&] { return open; });
        steps.push_back("closed again");
    };
    host->StartRoutine(gate());
    Frames(3);
    // Three frames give three checks, so StartRoutine itself does not evaluate the condition.
    EXPECT_EQ(checks, 3);
    open = true;
    Frames(1);
    // The routine passes the first gate and goes straight on to the second wait, which holds while
    // open stays true.
    EXPECT_THAT(steps, ElementsAre("through"));
    Frames(2);
    EXPECT_THAT(steps, ElementsAre("through"));
    open = false;
    Frames(1);
    EXPECT_THAT(steps, ElementsAre("through", "closed again"));
}

// Ticks once inside StartRoutine and then once per frame, so the tick count is one more than the
// number of frames it has lived through.
Routine Forever(int* ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StopsByHandleByDeactivationAndByDestruction) {
    enum class How { Handle, StopAll, Deactivate, DisableComponentOnly, Destroy };
    struct Case {
        How how;
        bool keepsRunning;
    };
    const Case cases[] = {{How::Handle, false}, {How::StopAll, false}, {How::Deactivate, false},
                          {How::DisableComponentOnly, true}, {How::Destroy, false}};
    for (const Case& c : cases) {
        World fresh;
        Recorder* h = GameObject::Create("h")->AddComponent<Recorder>();
        int ticks = 0;
        const RoutineHandle handle = h->StartRoutine(Forever(&ticks));
        fresh.Step(0.1);
        // One tick from the start call and one from the first frame.
        EXPECT_EQ(ticks, 2);
        switch (c.how) {
        case How::Handle: h->StopRoutine(handle); break;
        case How::StopAll: h->StopAllRoutines(); break;
        case How::Deactivate: h->gameObject()->SetActive(false); break;
        case How::DisableComponentOnly: h->SetEnabled(false); break;
        // Destroy takes effect at the end of the frame, so the routine still gets its turn in the
        // next Step.
        case How::Destroy: Destroy(h->gameObject()); break;
        }
        fresh.Step(0.1);
        fresh.Step(0.1);
        // From 2 ticks, two more frames give 4 if the routine goes on. Destruction lets one of
        // them through and gives 3, while the other ways stop it at once and leave 2.
        EXPECT_EQ(ticks, c.keepsRunning ? 4 : (c.how == How::Destroy ? 3 : 2)) << int(c.how);
        // The handle may still be asked about after its host is gone; it then reads as not
        // running.
        EXPECT_EQ(fresh.routines().IsRunning(handle), c.keepsRunning) << int(c.how);
        if (c.how == How::Deactivate) {
            h->gameObject()->SetActive(true); // a stopped routine does not come back
            fresh.Step(0.1);
            EXPECT_EQ(ticks, 2);
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    int ticks = 0;
    host->gameObject()->SetActive(false);
    // Calling Forever only creates the routine; its body waits for StartRoutine to run it. A
    // refused start therefore leaves ticks at 0 and returns a handle that tests false.
    const RoutineHandle h = host->StartRoutine(Forever(&ticks));
    EXPECT_FALSE(h);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyItsHost) {
    int ticks = 0;
    auto selfStop = [&]() -> Routine {
        ++ticks;
        co_await NextFrame();
        ++ticks;
        // The host goes while its own routine is on the stack, so the routine's frame must last
        // until the next co_await gives control back. The host pointer dangles from here on.
        DestroyImmediate(host->gameObject());
        co_await NextFrame();
        ++ticks; // never reached
    };
    host->StartRoutine(selfStop());
    Frames(3);
    // One tick comes from the start call and one from the first frame; the wait after the
    // destruction is not resumed.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(world.routines().count(), 0);
}

Routine Child(std::vector<std::string>* out) {
    out->push_back("child begins");
    // At 0.1 s a frame, 0.25 s is still ahead at frame 2 (0.2 s) and has passed at frame 3 (0.3
    // s).
    co_await WaitForSeconds(0.25f);
    out->push_back("child ends");
}

Routine Parent(std::vector<std::string>* out) {
    out->push_back("parent begins");
    // Awaiting starts the child at once, so both first steps run inside the one StartRoutine call.
    // The child ends in frame 3 and the parent goes on in the frame after, hence "resumes at 4".
    co_await Child(out);
    out->push_back("parent resumes at " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToEnd) {
    host->StartRoutine(Parent(&steps));
    EXPECT_THAT(steps, ElementsAre("parent begins", "child begins"));
    Frames(5);
    EXPECT_THAT(steps, ElementsAre("parent begins", "child begins", "child ends", "parent resumes at 4"));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    const RoutineHandle h = host->StartRoutine(Parent(&steps));
    // The child is in the middle of its wait and has no handle here; stopping the parent must take
    // it along, or "child ends" would still appear in frame 3.
    host->StopRoutine(h);
    Frames(5);
    EXPECT_THAT(steps, ElementsAre("parent begins", "child begins"));
    EXPECT_EQ(world.routines().count(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogCapture log;
    auto failing = [&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("peel tore");
    };
    host->StartRoutine(failing());
    Frames(3);
    // Exactly one message: the exception does not leave Step, and the ended routine is not resumed
    // in the later frames.
    EXPECT_EQ(log.Count(LogType::Error, "peel tore"), 1);
    EXPECT_EQ(world.routines().count(), 0);
}

} // namespace
