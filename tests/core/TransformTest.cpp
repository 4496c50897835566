// Transform: world and local values, conversions, motion and the hierarchy. Expected values are
// worked out by hand from the conventions (left-handed, a +90 degree turn about +Y takes +Z to
// +X and +X to -Z).
#include "CoreTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace coretest;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class TransformTest : public ::testing::Test {
protected:
    // Most expected numbers below come from this pose. A local point is doubled, turned so that
    // (x, y, z) becomes (z, y, -x), and then moved by (1, 2, 3).
    void SetUp() override {
        parent = GameObject::Create("parent")->transform();
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
    }
    World world;
    Transform* parent = nullptr;
};

TEST_F(TransformTest, ChildWorldValuesComposeTheParents) {
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2), and moves to (1, 2, 1).
    ExpectNear(child->position(), {1, 2, 1});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint({1, 2, 1}), {1, 0, 0});
}

TEST_F(TransformTest, ConversionsRoundTrip) {
    const Vector3 samples[] = {{0, 0, 0}, {1, -2, 0.5f}, {-3, 4, 7}};
    for (const Vector3& p : samples) {
        ExpectNear(parent->InverseTransformPoint(parent->TransformPoint(p)), p);
        ExpectNear(parent->InverseTransformDirection(parent->TransformDirection(p)), p);
        ExpectNear(parent->InverseTransformVector(parent->TransformVector(p)), p);
    }
    // A direction keeps its length; a vector takes the scale.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    // The same input as the direction above, but doubled by the parent's scale; the position plays
    // no part in either.
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, MovingAParentMovesItsDescendantsCachedValues) {
    Transform* child = GameObject::Create("child", parent)->transform();
    // Left at local zero, the grandchild sits exactly on the child, so its world position changes
    // only through its ancestors.
    Transform* grandchild = GameObject::Create("grandchild", child)->transform();
    child->SetLocalPosition({1, 0, 0});
    ExpectNear(grandchild->position(), {1, 2, 1}); // fills the caches
    parent->SetLocalPosition({0, 0, 0});
    // With the parent at the origin only the scaled and turned offset is left, (0, 0, -2). Taking
    // the turn away as well leaves (2, 0, 0).
    ExpectNear(grandchild->position(), {0, 0, -2});
    parent->SetLocalRotation(quat::identity);
    ExpectNear(grandchild->position(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    struct Case {
        bool worldPositionStays;
        Vector3 local;
        Vector3 world;
    };
    // Keeping the world pose undoes the parent: (5, 0, 0) less (1, 2, 3) is (4, -2, -3), which
    // turns back to (3, -2, 4) and halves to (1.5, -1, 2). Keeping the local values applies the
    // parent instead: (5, 0, 0) becomes (10, 0, 0), then (0, 0, -10), then (1, 2, -7).
    const Case cases[] = {
        {true, {1.5f, -1, 2}, {5, 0, 0}},
        {false, {5, 0, 0}, {1, 2, -7}},
    };
    for (const Case& c : cases) {
        Transform* t = GameObject::Create("mover")->transform();
        t->SetPosition({5, 0, 0});
        t->SetParent(parent, c.worldPositionStays);
        ExpectNear(t->localPosition(), c.local);
        ExpectNear(t->position(), c.world);
        EXPECT_EQ(t->parent(), parent);
    }
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetRotation(Euler(0, 90, 0));
    // The pitch is about the object's own right axis, so it tips the nose straight down whatever
    // the heading.
    t->Rotate({90, 0, 0}, Space::Self);
    ExpectNear(t->forward(), {0, -1, 0});

    // The rotation is set again because the turn above has changed it.
    t->SetRotation(Euler(0, 90, 0));
    // Forward already lies along world X, the axis of this turn, and so stays put; only up moves,
    // from +Y to +Z.
    t->Rotate({90, 0, 0}, Space::World);
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->up(), {0, 0, 1});
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotation) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({2, 0, 0});
    // The offset from the pivot is (2, 0, 0), and the turn takes +X to -Z. The object's own
    // rotation takes the same turn, so forward goes from +Z to +X.
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {0, 0, -2});
    ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    struct Case {
        Vector3 target;
        Vector3 forward;
    };
    const Case cases[] = {{{0, 0, -5}, {0, 0, -1}}, {{3, 0, 0}, {1, 0, 0}}, {{0, 4, 4}, {0, 0.70710678f, 0.70710678f}}};
    for (const Case& c : cases) {
        Transform* t = GameObject::Create("eye")->transform();
        t->LookAt(c.target);
        ExpectNear(t->forward(), c.forward);
        // Without roll, the height of up is the cosine of the pitch. For the target (0, 4, 4)
        // forward.y is 0.7071, so up.y is the root of 1 - 0.5, again 0.7071.
        EXPECT_NEAR(t->up().y, std::sqrt(1.0f - c.forward.y * c.forward.y), 1e-4f) << "up stays up";
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    Transform* t = GameObject::Create("t", parent)->transform();
    // The pitch stays well away from 90 degrees, where different angle triples give the same
    // rotation and could not be read back uniquely.
    t->SetLocalEulerAngles({30, 45, 10});
    ExpectNear(t->localEulerAngles(), {30, 45, 10}, 1e-3f);
    // World angles are set under a parent that is itself turned by 90, so the local rotation has
    // to make up for it.
    t->SetEulerAngles({10, 20, 30});
    ExpectNear(t->eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform* a = GameObject::Create("a", parent)->transform();
    Transform* b = GameObject::Create("b", parent)->transform();
    Transform* c = GameObject::Create("c", parent)->transform();
    GameObject::Create("deep", b);
    // The order goes from a, b, c to c, a, b.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(parent->GetChild(1), a);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    // An index past the end is held to the last place, which gives c, b, a.
    a->SetSiblingIndex(99);
    EXPECT_EQ(parent->GetChild(2), a);
    // The path goes down one name per level, starting below the parent.
    EXPECT_EQ(parent->Find("b/deep")->name(), "deep");
    EXPECT_EQ(parent->Find("b/missing"), nullptr);
    // With three children the last index is 2; one past it gives null.
    EXPECT_EQ(parent->GetChild(3), nullptr);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    LogCapture log;
    Transform* child = GameObject::Create("child", parent)->transform();
    // Accepting this would close the hierarchy into a loop, so the call is refused and both links
    // stay as they were.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(log.Contains(LogType::Error, "own descendant"));
}

TEST_F(TransformTest, DestroyingAChildRemovesItFromItsParent) {
    Transform* child = GameObject::Create("child", parent)->transform();
    GameObject::Create("other", parent);
    // The child pointer dangles after this line; only the parent may be asked.
    DestroyImmediate(child->gameObject());
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0)->name(), "other");
}

} // namespace

namespace {

TEST_F(TransformTest, WorldVersionChangesWhenAnAncestorMovesAfterARead) {
    Transform* child = GameObject::Create("child", parent)->transform();
    // The read brings the child's cached values up to date, so that the later move has something
    // to make stale.
    child->position();
    const std::uint32_t seen = child->worldVersion();
    parent->SetLocalPosition({0, 0, 0});
    // No position is read between the move and this check: asking for the version is enough to
    // notice the ancestor's change. Only equality counts, not the number itself.
    EXPECT_NE(child->worldVersion(), seen);
    const std::uint32_t second = child->worldVersion();
    child->position();
    EXPECT_EQ(child->worldVersion(), second) << "reading does not change it";
    parent->Rotate({0, 10, 0});
    EXPECT_NE(child->worldVersion(), second);
}

} // namespace
