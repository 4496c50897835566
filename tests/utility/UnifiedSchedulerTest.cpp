// The scheduler's algorithms, run for both kinds of traits the libraries use: creation on
// first use, keys, intervals and initial gaps, owner checks, failures, changes made from
// inside the passes, delayed acts on both clocks and with owners.
#include "engine/utility/UnifiedScheduler.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Runs one scheduler base through two concrete components whose traits are opposite, and expects
// the same results from both. Static calls register repeating actions with an owner, or one-shot
// delayed acts on game or real time, and create a manager object on first use. Stepping the
// fixture's world then drives the passes that run whatever is due. Actions mostly note the time or
// frame of their run, and the tests compare those notes exactly. Each scheduler keeps its manager
// in a static slot that outlives a test, so set-up must reset it first.
class Owner : public Component {
    PP_COMPONENT(Owner, Component)
};
PP_DEFINE_TYPE_NAMED(Owner, "utilitytest.Owner")

// `EARLY`: marked to survive loads at creation, Remove_Update creates the manager, a due act
// runs before it is removed. The other way round otherwise.
template <bool EARLY>
struct TestTraits {
    // Tests may assert only what holds for both settings. Where the moment differs, as with the
    // mark for surviving loads, they step a frame before looking.
    static constexpr bool MARK_PERSISTENT_AT_CREATION = EARLY;
    static constexpr bool REMOVE_UPDATE_CREATES_MANAGER = EARLY;
    static constexpr bool REMOVE_DUE_ACT_BEFORE_RUN = !EARLY;
    static std::string DescribeDelayedFailure(const std::exception& e) { return e.what(); }
};

class LateScheduler final : public UnifiedScheduler<LateScheduler, TestTraits<false>> {
    PP_COMPONENT(LateScheduler, Component)
    static Ref<LateScheduler>& InstanceSlot() { return instance; }
    // Each concrete scheduler has its own slot, so the two types never share a manager.
    static inline Ref<LateScheduler> instance;
};
PP_DEFINE_TYPE_NAMED(LateScheduler, "utilitytest.LateScheduler")

class EarlyScheduler final : public UnifiedScheduler<EarlyScheduler, TestTraits<true>> {
    PP_COMPONENT(EarlyScheduler, Component)
    static Ref<EarlyScheduler>& InstanceSlot() { return instance; }
    static inline Ref<EarlyScheduler> instance;
};
PP_DEFINE_TYPE_NAMED(EarlyScheduler, "utilitytest.EarlyScheduler")

constexpr double DT = 0.125; // exact in binary, so times compare exactly

template <class S>
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        S::StaticType();
        Owner::StaticType();
        // Tests count on a first key of 0 and on an empty slot, so whatever an earlier test left
        // in the static state has to go.
        S::ResetForTests();
        owner = GameObject::Create("owner")->template AddComponent<Owner>();
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // With a time scale of 1, eight frames make one second of game time. An act falls due at the
    // first frame whose time reaches it: a gap of 0.1 runs at 0.125.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(DT);
    }
    // An action that notes the game time of each of its runs.
    std::function<void()> Record(std::vector<float>& into) {
        // The vector is captured by reference, so it must live as long as frames can still run the
        // action.
        return [&into] { into.push_back(Time::time()); };
    }
    // Counts by name among the live objects, which also finds a second manager that the slot would
    // not show.
    int ManagerObjects() const {
        int n = 0;
        for (const GameObject* o : world.LiveObjects()) n += o->name == "Centralization Manager";
        return n;
    }

    World world;
    LogCapture log;
    // Not owned here: the object belongs to the world, and a test that destroys it or loads a
    // scene must not go on using this pointer.
    Owner* owner = nullptr;
    std::vector<float> runs;
};

using Schedulers = ::testing::Types<LateScheduler, EarlyScheduler>;
TYPED_TEST_SUITE(SchedulerTest, Schedulers);

// -- Registration -----------------------------------------------------------------------------

TYPED_TEST(SchedulerTest, AZeroInitialGapRunsAtOnceAndKeysCountUpAndAreNeverReused) {
    using S = TypeParam;
    EXPECT_EQ(S::Add_Update(this->owner, this->Record(this->runs), 1.0f, 0.0f), 0);
    EXPECT_THAT(this->runs, ElementsAre(0.0f)) << "ran inside the call";
    EXPECT_EQ(S::Add_Update(this->owner, [] {}, 1.0f, 0.0f), 1);
    EXPECT_TRUE(S::Remove_Update(0));
    EXPECT_FALSE(S::Remove_Update(0));
    // Key 0 was freed above, yet the counter moves on to 2, so an old key cannot remove a newer
    // action.
    EXPECT_EQ(S::Add_Update(this->owner, [] {}, 1.0f, 0.0f), 2);
    EXPECT_FALSE(S::Remove_Update(7));
}

TYPED_TEST(SchedulerTest, MissingArgumentsAreRejectedBeforeAManagerIsMade) {
    using S = TypeParam;
    // Destroying the object leaves this pointer non-null, so the scheduler has to recognise a
    // destroyed owner and not just compare with nullptr.
    Owner* gone = GameObject::Create("gone")->template AddComponent<Owner>();
    DestroyImmediate(gone->gameObject());
    struct Case {
        const char* name;
        Component* mono;
        std::function<void()> act;
        const char* error;
    };
    const Case cases[] = {
        {"NullOwner", nullptr, [] {}, "Tried to add null mono behaviour on unified update manager!"},
        {"DestroyedOwner", gone, [] {}, "Tried to add null mono behaviour on unified update manager!"},
        {"NullAction", this->owner, nullptr, "Tried to add null action on unified update manager!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->log.Clear();
        EXPECT_EQ(S::Add_Update(c.mono, c.act, 1.0f, 0.0f), -1);
        ASSERT_EQ(this->log.lines().size(), 1u);
        EXPECT_EQ(this->log.lines()[0].type, LogType::Error);
        EXPECT_EQ(this->log.lines()[0].text, c.error);
    }
    this->log.Clear();
    S::Add_DelayedAct(nullptr, 1.0f, false);
    S::Add_DelayedMonoAct(this->owner, nullptr, 1.0f, true);
    EXPECT_EQ(this->log.Count(LogType::Error, "Tried to add null action on delayed act manager!"), 2);
    EXPECT_EQ(this->log.Count(LogType::Error, "act is null!"), 0);
    // None of the five rejected calls may leave a manager behind, so arguments are checked before
    // one is created.
    EXPECT_FALSE(S::InstanceSlot());
    EXPECT_EQ(this->ManagerObjects(), 0);
}

TYPED_TEST(SchedulerTest, TheManagerIsMadeOnceOnFirstUseAndSurvivesSceneLoads) {
    using S = TypeParam;
    this->world.SetBuildScenes({{"next", "scenes/next.json"}});
    // The loader adds nothing and reports success, so a load only takes away what is not
    // persistent.
    this->world.SetSceneLoader([](World&, const SceneEntry&, std::string&) { return true; });
    std::string error;
    ASSERT_TRUE(this->world.LoadSceneNow(0, error)) << error;
    // The first load took the fixture's owner with it (it was made before any scene).
    this->owner = GameObject::Create("owner")->template AddComponent<Owner>();
    // All three ways of registering are used before the count, to show that they share one
    // manager.
    S::Add_DelayedAct(this->Record(this->runs), 0.5f, false);
    S::Add_DelayedMonoAct(this->owner, [] {}, 1.0f, false);
    S::Add_Update(this->owner, [] {}, 1.0f, 1.0f);
    ASSERT_TRUE(S::InstanceSlot());
    EXPECT_EQ(S::InstanceSlot()->gameObject()->name, "Centralization Manager");
    EXPECT_EQ(this->ManagerObjects(), 1);

    // The frame is needed because LateScheduler does not mark its manager at creation.
    this->Frames(1);
    EXPECT_EQ(S::InstanceSlot()->gameObject()->scene().handle, World::PERSISTENT_SCENE);
    ASSERT_TRUE(this->world.LoadSceneNow(0, error)) << error;
    EXPECT_TRUE(S::InstanceSlot());
    this->Frames(3);
    // One frame before the load and three after it make 4 * 0.125 = 0.5 s, just when the act falls
    // due.
    EXPECT_THAT(this->runs, ElementsAre(0.5f)) << "pending acts survive the load";
}

TYPED_TEST(SchedulerTest, TheInstanceReadsNullOnceItsObjectIsDestroyed) {
    using S = TypeParam;
    S::Add_DelayedAct(this->Record(this->runs), 0.25f, false);
    // The act is due at 0.25 and no frame has run yet, so it is still pending when its manager
    // goes.
    DestroyImmediate(S::InstanceSlot()->gameObject());
    EXPECT_FALSE(S::InstanceSlot());
    S::Add_DelayedAct([] {}, 0.0f, false);
    EXPECT_TRUE(S::InstanceSlot()) << "the next use makes a new manager";
    this->Frames(4);
    EXPECT_TRUE(this->runs.empty()) << "the old manager's acts died with it";
}

// -- The repeating pass -----------------------------------------------------------------------

TYPED_TEST(SchedulerTest, TheFirstRunFallsDueAfterTheInitialGapAndThenEveryGap) {
    TypeParam::Add_Update(this->owner, this->Record(this->runs), 1.0f, 0.25f);
    this->Frames(20); // to t = 2.5
    // The initial gap sets only the first run; each further one comes 1.0 later. The next would be
    // at 3.25, beyond the 20 frames.
    EXPECT_THAT(this->runs, ElementsAre(0.25f, 1.25f, 2.25f));
}

TYPED_TEST(SchedulerTest, AZeroGapRunsOnceEveryFrame) {
    TypeParam::Add_Update(this->owner, this->Record(this->runs), 0.0f, 0.0f);
    this->Frames(3);
    // Four runs from three frames: the one at 0 happens inside the registering call.
    EXPECT_THAT(this->runs, ElementsAre(0.0f, 0.125f, 0.25f, 0.375f));
}

TYPED_TEST(SchedulerTest, AnInactiveOwnerSuspendsTheActionAndMissedRunsAreNotCaughtUp) {
    GameObject* parent = GameObject::Create("parent");
    this->owner->gameObject()->transform()->SetParent(parent->transform());
    struct Case {
        const char* name;
        std::function<void(bool)> setActive;
    };
    Owner* o = this->owner;
    const Case cases[] = {
        {"OwnerDisabled", [o](bool on) { o->SetEnabled(on); }},
        {"ObjectInactive", [o](bool on) { o->gameObject()->SetActive(on); }},
        {"ParentInactive", [parent](bool on) { parent->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->runs.clear();
        // Time goes on from case to case, so the expected times are relative to this start.
        const float start = Time::time();
        const int key = TypeParam::Add_Update(o, this->Record(this->runs), 1.0f, 1.0f);
        c.setActive(false);
        this->Frames(24); // three seconds, three runs missed
        EXPECT_TRUE(this->runs.empty());
        c.setActive(true);
        this->Frames(9); // one run at once, the next a whole gap later
        // 24 frames reach start + 3, so the first active frame is at 3.125. The next due time
        // counts from that late run and not from the old schedule, giving 4.125, the ninth and
        // last frame.
        EXPECT_THAT(this->runs, ElementsAre(start + 3.125f, start + 4.125f));
        // Removal also keeps this action from writing into runs during the next case.
        EXPECT_TRUE(TypeParam::Remove_Update(key)) << "a suspended action stays registered";
    }
}

TYPED_TEST(SchedulerTest, ADestroyedOwnerDropsTheActionWithoutRunningIt) {
    const int key = TypeParam::Add_Update(this->owner, this->Record(this->runs), 0.0f, 0.5f);
    Destroy(this->owner->gameObject());
    // Eight frames pass the due time of 0.5, so a surviving action would have run.
    this->Frames(8);
    EXPECT_TRUE(this->runs.empty());
    EXPECT_FALSE(TypeParam::Remove_Update(key)) << "dropped at the next pass";
}

TYPED_TEST(SchedulerTest, AnActionThatThrowsIsLoggedOnceAndNeverRunsAgain) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* logged;
    };
    const Case cases[] = {
        {"StdException", [] { throw std::runtime_error("boom"); }, "boom"},
        {"AnythingElse", [] { throw 42; }, "unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->log.Clear();
        this->runs.clear();
        int failures = 0;
        const auto fail = c.fail;
        // An initial gap of 0.1 avoids the run inside the call, where a throw would reach the
        // caller, and makes the action due in the first frame. It is registered ahead of the
        // recorder, so the recorder's runs prove that the pass continued.
        const int key = TypeParam::Add_Update(this->owner, [&failures, fail] { ++failures, fail(); }, 0.0f, 0.1f);
        const int recorder = TypeParam::Add_Update(this->owner, this->Record(this->runs), 0.0f, 0.1f);
        this->Frames(3);
        // Otherwise this recorder would go on filling runs in the second case.
        TypeParam::Remove_Update(recorder);
        EXPECT_EQ(failures, 1);
        ASSERT_EQ(this->log.lines().size(), 1u);
        EXPECT_EQ(this->log.lines()[0].type, LogType::Error);
        EXPECT_EQ(this->log.lines()[0].text, c.logged);
        EXPECT_EQ(this->runs.size(), 3u) << "the pass goes on with the next action";
        EXPECT_FALSE(TypeParam::Remove_Update(key));
    }
}

TYPED_TEST(SchedulerTest, AThrowFromTheImmediateRunReachesTheCallerAndRegistersNothing) {
    int calls = 0;
    EXPECT_THROW(TypeParam::Add_Update(this->owner, [&calls] { ++calls, throw std::runtime_error("early"); }, 0.0f, 0.0f),
                 std::runtime_error);
    this->Frames(2);
    EXPECT_EQ(calls, 1);
    // The key is taken only after the immediate run has returned, so a throw leaves the counter at
    // 0.
    EXPECT_EQ(TypeParam::Add_Update(this->owner, [] {}, 1.0f, 1.0f), 0) << "the key was not used";
}

// -- Changes from inside the repeating pass ---------------------------------------------------

TYPED_TEST(SchedulerTest, AnActionMayRemoveItselfOrALaterActionDuringThePass) {
    using S = TypeParam;
    int self = -1;
    int later = -1;
    std::vector<bool> removed;
    // The keys are captured by reference because they are known only once Add_Update returns. The
    // initial gap of 0.1 matters: a run inside the call would still see -1 in both.
    self = S::Add_Update(this->owner, [&] {
        this->runs.push_back(Time::time());
        removed.push_back(S::Remove_Update(self));
        removed.push_back(S::Remove_Update(later));
        removed.push_back(S::Remove_Update(later));
    }, 0.0f, 0.1f);
    std::vector<float> laterRuns;
    later = S::Add_Update(this->owner, this->Record(laterRuns), 0.0f, 0.1f);
    this->Frames(3);
    EXPECT_THAT(this->runs, ElementsAre(0.125f));
    // self, then later, then later again, whose key is already gone.
    EXPECT_THAT(removed, ElementsAre(true, true, false));
    EXPECT_TRUE(laterRuns.empty()) << "removed before its turn in the same pass";
    EXPECT_FALSE(S::Remove_Update(self));
    EXPECT_FALSE(S::Remove_Update(later));
}

TYPED_TEST(SchedulerTest, AnActionRegisteredDuringThePassIsFirstVisitedByTheNextPass) {
    using S = TypeParam;
    int self = -1;
    self = S::Add_Update(this->owner, [&] {
        S::Add_Update(this->owner, this->Record(this->runs), 0.0f, 0.0f); // runs at once, inside
        S::Remove_Update(self);
    }, 0.0f, 0.1f);
    this->Frames(2);
    // The new action runs at 0.125 inside its registration and at 0.25 in the next pass. Had the
    // current pass visited it as well, its zero gap would have added a second 0.125.
    EXPECT_THAT(this->runs, ElementsAre(0.125f, 0.25f));
}

TYPED_TEST(SchedulerTest, ARegistrationFromInsideAnImmediateRunTakesItsOwnKey) {
    using S = TypeParam;
    int inner = -1;
    const int outer = S::Add_Update(this->owner, [&] {
        if (inner < 0) inner = S::Add_Update(this->owner, [] {}, 1.0f, 1.0f);
    }, 1.0f, 0.0f);
    // The inner call finishes while the outer one is still in its immediate run and has no key
    // yet, so the inner takes 0 and the outer 1.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 1);
    EXPECT_TRUE(S::Remove_Update(inner));
    EXPECT_TRUE(S::Remove_Update(outer));
}

// -- The delayed pass -------------------------------------------------------------------------

TYPED_TEST(SchedulerTest, ADelayedActRunsOnceWhenItsGameTimeIsDue) {
    TypeParam::Add_DelayedAct(this->Record(this->runs), 0.5f, false);
    this->Frames(8);
    EXPECT_THAT(this->runs, ElementsAre(0.5f));
}

TYPED_TEST(SchedulerTest, RealTimeActsRunWhileGameTimeIsPaused) {
    std::vector<float> real;
    TypeParam::Add_DelayedAct([&real] { real.push_back(Time::realtimeSinceStartup()); }, 0.5f, true);
    TypeParam::Add_DelayedAct(this->Record(this->runs), 0.5f, false);
    // Stops game time only; real time still advances by 0.125 per step, so the real-time act is
    // due at the fourth frame.
    Time::SetTimeScale(0.0f);
    this->Frames(8);
    EXPECT_THAT(real, ElementsAre(0.5f));
    EXPECT_TRUE(this->runs.empty()) << "game time stood still";
    Time::SetTimeScale(1.0f);
    this->Frames(4);
    // Game time was held at 0, so four frames at normal scale bring it to 0.5.
    EXPECT_THAT(this->runs, ElementsAre(0.5f));
}

TYPED_TEST(SchedulerTest, OnlyTheDestructionOfItsOwnerStopsADelayedMonoAct) {
    struct Case {
        const char* name;
        std::function<void(Owner*)> affect;
        bool runs;
    };
    // Unlike a repeating action, which is suspended while its owner is disabled or inactive, a
    // delayed act takes notice only of destruction.
    const Case cases[] = {
        {"Destroyed", [](Owner* o) { Destroy(o->gameObject()); }, false},
        {"Disabled", [](Owner* o) { o->SetEnabled(false); }, true},
        {"Inactive", [](Owner* o) { o->gameObject()->SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->runs.clear();
        // Each case needs a new owner, as the first one destroys its own.
        Owner* o = GameObject::Create("mono")->template AddComponent<Owner>();
        const float start = Time::time();
        TypeParam::Add_DelayedMonoAct(o, this->Record(this->runs), 2.0f, false);
        // The owner is changed halfway through the 2 s delay; the 12 frames afterwards reach 2.5
        // s, past the due time.
        this->Frames(8); // one second
        c.affect(o);
        this->Frames(12);
        if (c.runs)
            EXPECT_THAT(this->runs, ElementsAre(start + 2.0f));
        else
            EXPECT_TRUE(this->runs.empty());
    }
}

TYPED_TEST(SchedulerTest, AnActAddedDuringTheDelayedPassWaitsForTheNextFrame) {
    std::vector<int> frames;
    TypeParam::Add_DelayedAct([&frames] {
        frames.push_back(Time::frameCount());
        TypeParam::Add_DelayedAct([&frames] { frames.push_back(Time::frameCount()); }, 0.0f, false);
    }, 0.0f, false);
    this->Frames(3);
    // A zero delay does not run inside the call, as a zero initial gap does for Add_Update. The
    // first act waits for frame 1, and the one it adds there for frame 2.
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TYPED_TEST(SchedulerTest, DueActsRunInTheOrderTheyWereAddedAndTheRestKeepTheirOrder) {
    std::vector<std::string> order;
    const auto note = [&order](std::string name) { return [&order, name] { order.push_back(name); }; };
    TypeParam::Add_DelayedAct(note("a"), 1.0f, false);
    TypeParam::Add_DelayedAct(note("b"), 0.25f, false);
    TypeParam::Add_DelayedAct(note("c"), 1.0f, false);
    TypeParam::Add_DelayedAct(note("d"), 0.25f, false);
    this->Frames(8);
    // b and d leave the list at 0.25 while a and c stay for the eighth frame, so taking out
    // finished acts must not disturb the order of the rest.
    EXPECT_THAT(order, ElementsAre("b", "d", "a", "c"));
}

TYPED_TEST(SchedulerTest, ADelayedActThatThrowsIsLoggedAndRemovedAndThePassGoesOn) {
    int failures = 0;
    TypeParam::Add_DelayedAct([&failures] { ++failures, throw std::runtime_error("late boom"); }, 0.0f, false);
    // Added after the failing act and due in the same pass, so its run shows that the throw did
    // not end that pass.
    TypeParam::Add_DelayedAct(this->Record(this->runs), 0.0f, false);
    this->Frames(3);
    // Three frames and one failure: the act is removed even though it threw, whether the traits
    // remove it before or after its run.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(this->log.Count(LogType::Error, "late boom"), 1);
    EXPECT_THAT(this->runs, ElementsAre(0.125f));
}

} // namespace
} // namespace engine::test
