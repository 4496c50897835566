// The lifecycle order of components, including components made and destroyed mid-frame.
#include "CoreTestSupport.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// All recorders in a test write to one journal. Tests read it through Take, so each expectation
// covers just the calls made since the previous Take.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Recorder::journal = &journal;
    }
    // The journal is declared after the world and so is destroyed before it. Detaching it here
    // keeps any hook that runs while the world is torn down from writing to a dead vector.
    void TearDown() override { Recorder::journal = nullptr; }

    // On an active object, Awake and OnEnable have already run when this returns, which is why
    // many tests call Take right after making their objects. A null parent makes a root object.
    Recorder* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Recorder>();
    }
    // One frame of exactly one fixed step.
    void Frame() { world.Step(0.02); }
    // Hands over the recorded lines and leaves the journal empty in the same step.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    World world;
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, RunsTheHooksInTheEngineOrder) {
    Recorder* a = Make("a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    // Destroy only marks the object: it still goes through the whole next frame, and OnDisable and
    // OnDestroy come after LateUpdate.
    Destroy(a->gameObject());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, UpdatesInCreationOrder) {
    Make("first");
    Make("second");
    Take();
    world.Step(0.01); // no fixed step due
    EXPECT_THAT(Take(), ElementsAre("first.Start", "second.Start", "first.Update", "second.Update",
                                    "first.LateUpdate", "second.LateUpdate"));
}

TEST_F(Lifecycle, AComponentMadeDuringUpdateWakesAtOnceAndUpdatesFromTheNextFrame) {
    Recorder* maker = Make("maker");
    maker->onUpdate = [&](Recorder& self) {
        // Without the check on the update count, every frame would make another "late" object and
        // the second frame's list would not match.
        if (self.updates == 1) Make("late");
    };
    Take();
    Frame();
    // The new component's Awake and OnEnable fall inside the maker's Update, but it gets no
    // LateUpdate in this frame because it has not started yet.
    EXPECT_THAT(Take(), ElementsAre("maker.Start", "maker.FixedUpdate", "maker.Update", "late.Awake",
                                    "late.OnEnable", "maker.LateUpdate"));
    Frame();
    // Start comes ahead of the fixed step, so the late component takes part in every phase of its
    // first full frame.
    EXPECT_THAT(Take(), ElementsAre("late.Start", "maker.FixedUpdate", "late.FixedUpdate", "maker.Update",
                                    "late.Update", "maker.LateUpdate", "late.LateUpdate"));
}

TEST_F(Lifecycle, ImmediateDestructionDuringThePassSkipsTheDestroyed) {
    Recorder* killer = Make("killer");
    Recorder* victim = Make("victim");
    Make("bystander");
    // Gets the Start calls out of the way and uses up its 0.02 s in one fixed step, so the 0.01 s
    // step below has no FixedUpdate.
    Frame();
    Take();
    Ref<Recorder> victimRef = victim;
    // The action reaches the victim through a raw pointer that is dead afterwards, so it may run
    // in only one step. The Ref is what can still be asked after the destruction.
    killer->onUpdate = [&](Recorder&) { DestroyImmediate(victim->gameObject()); };
    world.Step(0.01);
    EXPECT_THAT(Take(), ElementsAre("killer.Update", "victim.OnDisable", "victim.OnDestroy",
                                    "bystander.Update", "killer.LateUpdate", "bystander.LateUpdate"));
    EXPECT_FALSE(victimRef);
}

// Same setup as the immediate case, but the victim still gets its Update and LateUpdate, and its
// closing hooks come at the end of the frame.
TEST_F(Lifecycle, DeferredDestructionLetsTheFrameFinish) {
    Recorder* killer = Make("killer");
    Recorder* victim = Make("victim");
    Frame();
    Take();
    Ref<Recorder> victimRef = victim;
    killer->onUpdate = [&](Recorder&) { Destroy(victim->gameObject()); };
    world.Step(0.01);
    EXPECT_THAT(Take(), ElementsAre("killer.Update", "victim.Update", "killer.LateUpdate", "victim.LateUpdate",
                                    "victim.OnDisable", "victim.OnDestroy"));
    EXPECT_FALSE(victimRef);
}

TEST_F(Lifecycle, AComponentDestroyingItsOwnObjectMidUpdateIsSafe) {
    Recorder* self = Make("self");
    Make("next");
    Frame();
    Take();
    // Note writes its line before it runs the action, so "self.Update" stands ahead of the hooks
    // that the destruction sets off.
    self->onUpdate = [](Recorder& me) { DestroyImmediate(me.gameObject()); };
    world.Step(0.01);
    EXPECT_THAT(Take(), ElementsAre("self.Update", "self.OnDisable", "self.OnDestroy", "next.Update",
                                    "next.LateUpdate"));
}

TEST_F(Lifecycle, AnInactiveObjectWakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("sleeper");
    // Must come before AddComponent, since a component added to an active object wakes at once.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("sleeper.Awake", "sleeper.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("sleeper.Start", "sleeper.FixedUpdate", "sleeper.Update", "sleeper.LateUpdate"));
    // Awake runs once in a component's life, so switching the object off and on again repeats only
    // OnDisable and OnEnable.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("sleeper.OnDisable", "sleeper.OnEnable"));
}

// Awake depends on the object being active, while OnEnable and Start also need the component to be
// enabled. Start is therefore put off past the first frame and comes in the first one after
// SetEnabled(true).
TEST_F(Lifecycle, ADisabledComponentAwakesButDoesNotRunUntilEnabled) {
    GameObject* go = GameObject::Create("obj");
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("obj.Awake"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    r->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("obj.OnEnable"));
    world.Step(0.01);
    EXPECT_THAT(Take(), ElementsAre("obj.Start", "obj.Update", "obj.LateUpdate"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsChildrenAndReactivationRestoresThem) {
    Recorder* parent = Make("parent");
    Recorder* child = Make("child", parent->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    // Switched off by its own flag before it gets a recorder, so it never wakes and adds no line
    // to the journal. Reactivating the parent must not turn it on.
    grandchild->SetActive(false);
    grandchild->AddComponent<Recorder>();
    Take();

    parent->gameObject()->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("parent.OnDisable", "child.OnDisable"));
    // The child's own flag is untouched by its parent; only the state worked out through the
    // hierarchy changes. That is what lets reactivation restore each object to its own setting.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());

    parent->gameObject()->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("parent.OnEnable", "child.OnEnable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Recorder* hidden = Make("hidden");
    hidden->gameObject()->SetActive(false);
    Recorder* mover = Make("mover");
    Take();
    // The mover's own active flag is never changed: moving it under an inactive parent is enough
    // to disable it, and moving it back to the root enables it again without a second Awake.
    mover->transform()->SetParent(hidden->transform());
    EXPECT_THAT(Take(), ElementsAre("mover.OnDisable"));
    mover->transform()->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("mover.OnEnable"));
}

// An exception ends only the hook that threw it. The other component still updates, and the faulty
// one even gets its LateUpdate in the same frame.
TEST_F(Lifecycle, AnExceptionIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Recorder* faulty = Make("faulty");
    Make("healthy");
    faulty->onUpdate = [](Recorder&) { throw std::runtime_error("knife slipped"); };
    Take();
    world.Step(0.01);
    EXPECT_THAT(Take(), ElementsAre("faulty.Start", "healthy.Start", "faulty.Update", "healthy.Update",
                                    "faulty.LateUpdate", "healthy.LateUpdate"));
    // The logged prefix is the component's type and the hook, not the object's name "faulty".
    EXPECT_EQ(log.Count(LogType::Error, "Recorder.Update: knife slipped"), 1);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Recorder* r = Make("holder");
    Take();
    // Destroyed before its first frame, the component still starts and runs that frame through,
    // because the removal waits until the frame's end.
    Destroy(r);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("holder.Start", "holder.FixedUpdate", "holder.Update",
                                    "holder.LateUpdate", "holder.OnDisable", "holder.OnDestroy"));
    ASSERT_EQ(world.LiveObjects().size(), 1u);
    EXPECT_EQ(world.LiveObjects()[0]->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    Make("body");
    Take();
    int fixed = 0;
    auto countFixed = [&] {
        // Adds 1 for each matching line, as the comparison converts to 0 or 1; the other hooks'
        // lines are discarded with the taken journal.
        for (const std::string& line : Take()) fixed += line == "body.FixedUpdate";
    };
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0);
    countFixed();
    EXPECT_EQ(fixed, 50); // one second at 0.02 s
    fixed = 0;
    // At half speed the next 60 steps make 0.5 s of game time, which is 25 fixed steps. Game time
    // ends at 1 + 0.5 = 1.5 s, while real time ignores the scale and reaches 2 s.
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0);
    countFixed();
    EXPECT_EQ(fixed, 25);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4f);
}

} // namespace
