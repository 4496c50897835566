// Trigger callbacks: one enter and one exit per pass on both objects, on true overlap only,
// exits when a collider goes away, and the pairs that never report.
#include "PhysicsTestSupport.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <stdexcept>
#include <vector>

using namespace physicstest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace physicstest {

// Writes "<object> enter|exit <other>" into the journal it is given.
class TriggerLog : public Component {
    PP_COMPONENT(TriggerLog, Component)
    std::vector<std::string>* journal = nullptr;
    bool throws = false;
    void OnTriggerEnter(Collider* other) override { Note("enter", other); }
    void OnTriggerExit(Collider* other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider* other) {
        if (throws) throw std::runtime_error("boom");
        if (journal) journal->push_back(name() + " " + what + " " + other->name());
    }
};
PP_DEFINE_TYPE(TriggerLog)

} // namespace physicstest

namespace {

class Triggers : public PhysicsTest {
protected:
    // A static trigger box of size 2 at the origin.
    BoxCollider* MakeZone() {
        BoxCollider* zone = MakeBox("zone", Vector3(0), Vector3(2));
        zone->SetTrigger(true);
        Log(zone->gameObject());
        return zone;
    }
    // A kinematic ball of radius 0.25, moved by its transform.
    GameObject* MakeProbe(const Vector3& position) {
        GameObject* probe = Make("probe", position);
        probe->AddComponent<SphereCollider>()->SetRadius(0.25f);
        probe->AddComponent<Rigidbody>()->SetKinematic(true);
        Log(probe);
        return probe;
    }
    TriggerLog* Log(GameObject* go) {
        auto* log = go->AddComponent<TriggerLog>();
        log->journal = &journal;
        logs_.push_back(log);
        return log;
    }
    // The world outlives this fixture's journal, and its teardown sends the last exits.
    void TearDown() override {
        for (const Ref<TriggerLog>& log : logs_)
            if (log) log->journal = nullptr;
        PhysicsTest::TearDown();
    }
    // Moves the probe along x from -3 to +3 a quarter unit per frame.
    void Pass(GameObject* probe) {
        for (int i = 0; i <= 24; ++i) {
            probe->transform()->SetPosition({-3.0f + 0.25f * float(i), 0, 0});
            Frame();
        }
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;

private:
    std::vector<Ref<TriggerLog>> logs_;
};

TEST_F(Triggers, APassGivesOneEnterAndOneExitToBothObjects) {
    MakeZone();
    Pass(MakeProbe({-3, 0, 0}));
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone", "zone exit probe",
                                    "probe exit zone"));
}

TEST_F(Triggers, EnteringAgainIsReportedAgain) {
    MakeZone();
    GameObject* probe = MakeProbe({-3, 0, 0});
    Pass(probe);
    Pass(probe);
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone", "zone exit probe",
                                    "probe exit zone", "zone enter probe", "probe enter zone",
                                    "zone exit probe", "probe exit zone"));
}

TEST_F(Triggers, ABodyMovedByPhysicsIsReported) {
    MakeZone();
    GameObject* probe = MakeProbe({-3, 0, 0});
    auto* body = probe->GetComponent<Rigidbody>();
    body->SetKinematic(false);
    body->SetUseGravity(false);
    body->SetVelocity({5, 0, 0}); // 0.1 per step: through the zone in 60 steps
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone", "zone exit probe",
                                    "probe exit zone"));
}

TEST_F(Triggers, LayersThatIgnoreEachOtherDoNotMeet) {
    LayerMask::IgnoreCollision(4, 9);
    MakeZone()->gameObject()->SetLayer(4);
    GameObject* probe = MakeProbe({-3, 0, 0});
    probe->SetLayer(9);
    Pass(probe);
    EXPECT_THAT(Take(), IsEmpty());
    LayerMask::IgnoreCollision(4, 9, false);
    Pass(probe);
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone", "zone exit probe", "probe exit zone"));
}

TEST_F(Triggers, OnlyTrueOverlapsCount) {
    // A ball trigger of radius 1 and a box of size 0.5 off its diagonal: their boxes overlap,
    // but the box's nearest corner is sqrt(2) * 0.75 > 1 from the centre.
    SphereCollider* ball = Make("zone", Vector3(0))->AddComponent<SphereCollider>();
    ball->SetRadius(1.0f);
    ball->SetTrigger(true);
    Log(ball->gameObject());
    GameObject* probe = Make("probe", {1, 1, 0});
    probe->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    probe->AddComponent<Rigidbody>()->SetKinematic(true);
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    probe->transform()->SetPosition({0.9f, 0.9f, 0}); // nearest corner now sqrt(2) * 0.65 < 1
    Frame();
    EXPECT_THAT(Take(), ElementsAre("zone enter probe"));
}

TEST_F(Triggers, ACollidersDepartureEndsItsOverlapsAtOnce) {
    MakeZone();
    GameObject* probe = MakeProbe(Vector3(0));
    Frame();
    Take();
    probe->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("zone exit probe", "probe exit zone"));
    probe->GetComponent<SphereCollider>()->SetEnabled(true);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone"));
    probe->SetActive(false); // the probe's own components hear nothing while it goes off
    EXPECT_THAT(Take(), ElementsAre("zone exit probe"));
    probe->SetActive(true);
    Frame();
    Take();
    Destroy(probe);
    Frame(); // destroyed at the end of the frame
    EXPECT_THAT(Take(), ElementsAre("zone exit probe"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Triggers, TwoTriggersReportOncePerSide) {
    MakeZone();
    GameObject* probe = MakeProbe({-3, 0, 0});
    probe->GetComponent<SphereCollider>()->SetTrigger(true);
    Pass(probe);
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone", "zone exit probe",
                                    "probe exit zone"));
}

TEST_F(Triggers, PairsWithoutABodyOrWithinOneBodyNeverReport) {
    MakeZone();
    Log(MakeBox("crate", Vector3(0))->gameObject()); // static, inside the static trigger
    GameObject* probe = MakeProbe({5, 0, 0});
    auto* own = Make("sensor", {5, 0, 0}, probe->transform())->AddComponent<BoxCollider>();
    own->SetTrigger(true); // carried by the probe's own body
    Log(own->gameObject());
    Frame();
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Triggers, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    MakeZone();
    GameObject* probe = MakeProbe(Vector3(0));
    auto* thrower = probe->AddComponent<TriggerLog>();
    thrower->throws = true;
    LogCapture capture;
    Frame();
    EXPECT_EQ(1, capture.Count(LogType::Error, "TriggerLog.OnTriggerEnter: boom"));
    EXPECT_THAT(Take(), ElementsAre("zone enter probe", "probe enter zone"));
}

} // namespace
