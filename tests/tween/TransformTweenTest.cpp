// What each kind of tween drives: world and local position, world height alone, rotation to
// Euler angles and to a quaternion (world and local), local scale, plain values and any
// property through a getter and a setter.
#include "TweenTestSupport.h"
#include "engine/math/Rotation.h"
#include "tests/math/MathTestUtil.h"

#include <gmock/gmock.h>

using namespace tweentest;
using engine::test::SameRotation;
using engine::test::VectorNear;
using ::testing::ElementsAre;

namespace {

// The object sits under a parent at x = 10, turned 90 degrees about y and scaled by 2, so that
// world and local values differ on every axis.
class TransformTweenTest : public TweenTest {
protected:
    void SetUp() override {
        parent->SetPosition({10.0f, 0.0f, 0.0f});
        parent->SetRotation(Euler(0.0f, 90.0f, 0.0f));
        parent->SetLocalScale(Vector3(2.0f));
        transform->SetParent(parent, false);
    }

    Transform* parent = GameObject::Create("parent")->transform();
};

TEST_F(TransformTweenTest, MoveDrivesTheWorldPosition) {
    Tween::Move(transform, {14.0f, 2.0f, -4.0f}, 0.5f);
    Frames(2);
    EXPECT_TRUE(VectorNear(transform->position(), {12.0f, 1.0f, -2.0f}));
    Frames(2);
    EXPECT_TRUE(VectorNear(transform->position(), {14.0f, 2.0f, -4.0f}));
    EXPECT_TRUE(VectorNear(transform->localPosition(), {2.0f, 1.0f, 2.0f}));
}

TEST_F(TransformTweenTest, MoveLocalDrivesTheLocalPosition) {
    Tween::MoveLocal(transform, {2.0f, 1.0f, 2.0f}, 0.5f);
    Frames(2);
    EXPECT_TRUE(VectorNear(transform->localPosition(), {1.0f, 0.5f, 1.0f}));
    Frames(2);
    EXPECT_TRUE(VectorNear(transform->position(), {14.0f, 2.0f, -4.0f}));
}

TEST_F(TransformTweenTest, MoveYLeavesXAndZToOthers) {
    transform->SetPosition({11.0f, 0.0f, 3.0f});
    Tween::MoveY(transform, 4.0f, 0.5f);
    Frames(1);
    transform->SetPosition({5.0f, transform->position().y, 6.0f}); // something else moves it
    Frames(1);
    EXPECT_TRUE(VectorNear(transform->position(), {5.0f, 2.0f, 6.0f}));
    Frames(2);
    EXPECT_TRUE(VectorNear(transform->position(), {5.0f, 4.0f, 6.0f}));
}

TEST_F(TransformTweenTest, RotateToEulerAnglesTurnsTheShorterWayInWorldSpace) {
    transform->SetRotation(Euler(0.0f, 350.0f, 0.0f));
    Tween::Rotate(transform, Vector3(0.0f, 10.0f, 0.0f), 0.5f);
    std::vector<Quaternion> seen;
    for (int i = 0; i < 4; ++i) {
        world.Step(DT);
        seen.push_back(transform->rotation());
    }
    EXPECT_TRUE(SameRotation(seen[0], Euler(0.0f, 355.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(seen[1], quat::identity)); // through 0, not through 180
    EXPECT_TRUE(SameRotation(seen[2], Euler(0.0f, 5.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(seen[3], Euler(0.0f, 10.0f, 0.0f)));
}

TEST_F(TransformTweenTest, RotateLocalToEulerAnglesDrivesTheLocalRotation) {
    Tween::RotateLocal(transform, Vector3(40.0f, 0.0f, -20.0f), 0.5f);
    Frames(2);
    EXPECT_TRUE(SameRotation(transform->localRotation(), Euler(20.0f, 0.0f, -10.0f)));
    Frames(2);
    EXPECT_TRUE(
        SameRotation(transform->rotation(), Euler(0.0f, 90.0f, 0.0f) * Euler(40.0f, 0.0f, -20.0f)));
}

TEST_F(TransformTweenTest, RotateToAQuaternionFollowsTheArc) {
    const Quaternion start = transform->rotation(); // the parent's 90 degrees about y
    const Quaternion end = AngleAxis(90.0f, vec3::right) * start;
    Tween::Rotate(transform, end, 0.5f);
    Frames(2);
    EXPECT_TRUE(SameRotation(transform->rotation(), AngleAxis(45.0f, vec3::right) * start));
    Frames(2);
    EXPECT_TRUE(SameRotation(transform->rotation(), end));
}

TEST_F(TransformTweenTest, RotateLocalToAQuaternionDrivesTheLocalRotation) {
    Tween::RotateLocal(transform, AngleAxis(-120.0f, vec3::forward), 0.5f);
    Frames(2);
    EXPECT_TRUE(SameRotation(transform->localRotation(), AngleAxis(-60.0f, vec3::forward)));
}

TEST_F(TransformTweenTest, ScaleDrivesTheLocalScale) {
    Tween::Scale(transform, {2.0f, 3.0f, 0.0f}, 0.5f);
    Frames(2);
    EXPECT_EQ(transform->localScale(), Vector3(1.5f, 2.0f, 0.5f));
}

TEST_F(TransformTweenTest, AnOvershootingEaseTakesRotationsPastTheirEnd) {
    // Out-back at half way is 1.0876975: a rotation of 90 degrees overshoots to 97.89.
    Tween::RotateLocal(transform, AngleAxis(90.0f, vec3::up), 0.5f).SetEase(Ease::OutBack);
    Frames(2);
    EXPECT_TRUE(
        SameRotation(transform->localRotation(), AngleAxis(90.0f * 1.0876975f, vec3::up), 1e-4f));
}

TEST_F(TweenTest, ValueHandsEachStepsValueToItsCallback) {
    std::vector<float> seen;
    Tween::Value(object, 10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); });
    Frames(5);
    EXPECT_THAT(seen, ElementsAre(12.5f, 15.0f, 17.5f, 20.0f));
}

TEST_F(TweenTest, ToDrivesAnyPropertyThroughItsGetterAndSetter) {
    Probe* probe = object->AddComponent<Probe>();
    // An image-style fade and an anchored-position move, as other modules build them.
    Tween::To<Color>(
        probe, [probe] { return probe->tint; }, [probe](const Color& c) { probe->tint = c; },
        Color(1.0f, 0.5f, 0.0f, 0.0f), 0.5f);
    Tween::To(
        probe, [probe] { return probe->anchor; }, [probe](const Vector2& a) { probe->anchor = a; },
        Vector2(8.0f, -4.0f), 0.5f);
    Frames(2);
    EXPECT_EQ(probe->tint, Color(0.5f, 0.25f, 0.0f, 0.5f));
    EXPECT_EQ(probe->anchor, Vector2(4.0f, -2.0f));
    Frames(2);
    EXPECT_EQ(probe->tint, Color(1.0f, 0.5f, 0.0f, 0.0f));
    EXPECT_EQ(probe->anchor, Vector2(8.0f, -4.0f));
}

} // namespace
