// Bodies under impulses, torque, gravity and drag, against hand-computed motion; kinematic
// switching; bodies made of several colliders.
#include "PhysicsTestSupport.h"
#include "engine/math/Rotation.h"

#include <cmath>

using namespace physicstest;

namespace {

constexpr float STEP = 0.02f;

class Bodies : public PhysicsTest {
protected:
    // A ball of radius 0.5 on a body of mass 2, at rest at `position`, gravity and drag off.
    Rigidbody* MakeBall(const Vector3& position) {
        GameObject* go = Make("ball", position);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        return body;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

TEST_F(Bodies, AnImpulseMovesTheBodyByVelocityTimesTimeAlongFreeAxes) {
    Rigidbody* body = MakeBall({1, 2, 3});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    body->AddForce({4, 6, 8}, ForceMode::Impulse);
    // v = J / m = (2, 3, 4), with y frozen: (2, 0, 4).
    ExpectVectorNear({2, 0, 4}, body->velocity(), 1e-6f);
    Frames(10);
    // Ten steps of 0.02 s at constant velocity: 0.2 s.
    ExpectVectorNear({1.4f, 2.0f, 3.8f}, body->transform()->position(), 1e-5f);
    ExpectVectorNear({2, 0, 4}, body->velocity(), 1e-6f);
}

TEST_F(Bodies, ATorqueImpulseTurnsTheBodyAboutItsFreeAxes) {
    // A solid ball: I = 2/5 m r^2 = 0.4 * 2 * 0.25 = 0.2, so an impulse of 1 gives 5 rad/s.
    Rigidbody* body = MakeBall(Vector3(0));
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX);
    body->AddTorque({1, 1, 0}, ForceMode::Impulse);
    ExpectVectorNear({0, 5, 0}, body->angularVelocity(), 1e-5f);
    Frames(10); // 5 rad/s for 0.2 s: one radian about +Y
    const Quaternion expected = glm::angleAxis(1.0f, vec3::up);
    EXPECT_NEAR(1.0f, std::abs(Dot(expected, body->transform()->rotation())), 1e-6f);
}

TEST_F(Bodies, GravityAcceleratesBodiesStepByStep) {
    Rigidbody* body = MakeBall(Vector3(0));
    body->SetUseGravity(true);
    Frames(5);
    // Each step adds g * dt to the velocity, then moves by it: y = g dt^2 (1 + 2 + ... + 5).
    EXPECT_NEAR(-9.81f * STEP * STEP * 15.0f, body->transform()->position().y, 1e-5f);
    EXPECT_NEAR(-9.81f * STEP * 5.0f, body->velocity().y, 1e-5f);
}

TEST_F(Bodies, DragDividesVelocityEachStep) {
    Rigidbody* body = MakeBall(Vector3(0));
    body->SetDrag(5.0f);
    body->SetVelocity({0, 0, 3});
    Frame();
    EXPECT_NEAR(3.0f / (1.0f + 5.0f * STEP), body->velocity().z, 1e-4f);
}

TEST_F(Bodies, ForcesAndAccelerationsActOverOneStep) {
    Rigidbody* body = MakeBall(Vector3(0));
    body->AddForce({10, 0, 0}, ForceMode::Force);       // a = F / m = 5
    body->AddForce({0, 3, 0}, ForceMode::Acceleration); // a = 3 whatever the mass
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Frame();
    ExpectVectorNear({5 * STEP, 3 * STEP, 1}, body->velocity(), 1e-5f);
    Frame(); // forces last one step only
    ExpectVectorNear({5 * STEP, 3 * STEP, 1}, body->velocity(), 1e-5f);
}

TEST_F(Bodies, SwitchingToKinematicStopsTheBodyAndItFollowsItsTransform) {
    Rigidbody* body = MakeBall(Vector3(0));
    body->SetUseGravity(true);
    body->SetVelocity({1, 0, 0});
    Frames(3);
    body->SetKinematic(true);
    EXPECT_EQ(Vector3(0), body->velocity());
    const Vector3 stopped = body->transform()->position();
    Frames(5);
    ExpectVectorNear(stopped, body->transform()->position(), 0.0f, "physics no longer moves it");

    body->transform()->SetPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, vec3::forward}, hit));
    EXPECT_NEAR(9.5f, hit.distance, 1e-4f);
    EXPECT_EQ(body, hit.rigidbody);
    body->AddForce({0, 0, 100}, ForceMode::Impulse); // ignored while kinematic
    Frame();
    ExpectVectorNear({0, 0, 10}, body->transform()->position(), 0.0f);

    body->SetKinematic(false); // starts again at rest, then falls
    EXPECT_EQ(Vector3(0), body->velocity());
    Frame();
    EXPECT_NEAR(-9.81f * STEP * STEP, body->transform()->position().y, 1e-5f);
}

TEST_F(Bodies, MovingADynamicBodysTransformKeepsItsVelocity) {
    Rigidbody* body = MakeBall(Vector3(0));
    body->SetVelocity({0, 0, 1});
    Frame();
    body->transform()->SetPosition({5, 0, 0});
    Frame();
    ExpectVectorNear({5, 0, STEP}, body->transform()->position(), 1e-5f);
    ExpectVectorNear({0, 0, 1}, body->velocity(), 1e-6f);
}

TEST_F(Bodies, AFallingBallComesToRestOnAFloor) {
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10}); // its top at y = 0
    Rigidbody* body = MakeBall({0, 2, 0});
    body->SetUseGravity(true);
    Frames(150);
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.02f);
    EXPECT_NEAR(0.0f, body->velocity().y, 0.05f);
}

// The layer collision matrix: a ball falls through a floor of a layer its own ignores, and
// still lands on a floor of any other layer.
TEST_F(Bodies, ABallFallsThroughAFloorOfAnIgnoredLayerOnly) {
    struct Case {
        const char* name;
        int floorLayer;
        bool lands;
    };
    constexpr int BALL_LAYER = 9, IGNORED_LAYER = 8;
    for (const Case c : {Case{"ignored layer", IGNORED_LAYER, false}, Case{"other layer", 4, true},
                         Case{"same layer", BALL_LAYER, true}}) {
        LayerMask::Reset();
        LayerMask::IgnoreCollision(IGNORED_LAYER, BALL_LAYER);
        BoxCollider* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
        floor->gameObject()->SetLayer(c.floorLayer);
        Rigidbody* body = MakeBall({0, 2, 0});
        body->gameObject()->SetLayer(BALL_LAYER);
        body->SetUseGravity(true);
        Frames(100);
        EXPECT_EQ(c.lands, std::abs(body->transform()->position().y - 0.5f) < 0.02f)
            << c.name << ": y = " << body->transform()->position().y;
        Destroy(floor->gameObject());
        Destroy(body->gameObject());
        Frame();
    }
}

TEST_F(Bodies, CollidersBelowABodyMoveWithItAndReportIt) {
    GameObject* root = Make("strip", Vector3(0));
    BoxCollider* near = MakeBox("near", {0, 0, 5});
    BoxCollider* far = MakeBox("far", {0, 0, 8});
    near->transform()->SetParent(root->transform());
    far->transform()->SetParent(root->transform());
    EXPECT_EQ(nullptr, near->attachedRigidbody());

    auto* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    EXPECT_EQ(body, near->attachedRigidbody());
    EXPECT_EQ(body, far->attachedRigidbody());
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    Frames(10); // up by 0.2

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0.2f, 0}, vec3::forward}, hit));
    EXPECT_EQ(near, hit.collider);
    EXPECT_EQ(near->transform(), hit.transform);
    EXPECT_EQ(body, hit.rigidbody);
    EXPECT_NEAR(4.5f, hit.distance, 1e-4f);
    ExpectVectorNear({0, 0.2f, 8}, far->transform()->position(), 1e-5f);

    // A collider taken out from under the body stays where it is, static.
    far->transform()->SetParent(nullptr);
    EXPECT_EQ(nullptr, far->attachedRigidbody());
    ASSERT_TRUE(Physics::Raycast({{0, 0.2f, 6}, vec3::forward}, hit));
    EXPECT_EQ(far, hit.collider);
    EXPECT_EQ(nullptr, hit.rigidbody);
}

TEST_F(Bodies, RemovingTheBodyLeavesItsCollidersStatic) {
    Rigidbody* body = MakeBall({0, 0, 10});
    auto* ball = body->GetComponent<SphereCollider>();
    DestroyImmediate(body);
    EXPECT_EQ(nullptr, ball->attachedRigidbody());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({Vector3(0), vec3::forward}, hit));
    EXPECT_EQ(nullptr, hit.rigidbody);
    Frames(5);
    ExpectVectorNear({0, 0, 10}, ball->transform()->position(), 0.0f);
}

TEST_F(Bodies, AConvexMeshBodyFallsOntoAFloor) {
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = Make("slice", {0, 1, 0});
    MeshCollider* hull = AddMesh(go, MakeUvSphere(12, 12, 0.25f));
    hull->SetConvex(true);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    body->AddForce({0.5f, 0, 0.5f}, ForceMode::Impulse);
    Frames(100);
    EXPECT_NEAR(0.25f, go->transform()->position().y,
                0.03f); // the hull is a little inside the ball
    EXPECT_FLOAT_EQ(0.0f, go->transform()->position().z);
    EXPECT_GT(go->transform()->position().x, 0.1f);
}

} // namespace
