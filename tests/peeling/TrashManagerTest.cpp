// The peel bin: the throw, the shrink while falling, the rest, the still and sinking stage,
// disposal below the discard point and with the bin, and the bin's turn with the fruit.
#include "peeling/TrashManager.h"

#include "PeelTestSupport.h"
#include "drav/PooledItem.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "knife/RotationSpeedManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace peeltest;
using engine::Vector3;

// Every case starts with a floor, a discard point and a bin wired to both. Cases that set
// dontEjectWithPhysics get strips without a body, so that only the bin's own stages and the case
// itself move them.
class TrashManagerTest : public PeelWorldTest {
protected:
    void SetUp() override {
        PeelWorldTest::SetUp();
        floorObject = world.CreateGameObject("Floor")->transform();
        discardPoint = world.CreateGameObject("Discard Point")->transform();
        // Far below the throw heights, so a strip is disposed of by height only in a case that
        // raises this point.
        discardPoint->SetPosition(Vector3(0, -100, 0));
        engine::GameObject* binObject = world.CreateGameObject("Bin");
        bin = binObject->AddComponent<TrashManager>();
        bin->floor = floorObject;
        bin->trashDiscardPoint = discardPoint;
    }
    void TearDown() override {
        // TrashTurn points the static instance at an object of its own world, so the manager is
        // reset before the next case can meet it.
        RotationSpeedManager::ResetForTests();
        PeelWorldTest::TearDown();
    }

    // A strip of `fibers` fibers along +X at height `y`, thrown into the bin.
    std::shared_ptr<PeelBuilder> Thrown(float y, int fibers = 2) {
        auto strip = std::make_shared<PeelBuilder>(peelable, Hit(Vector3(0, y, 0)), ROTATION_RATE,
                                                   ROTATION_REDUCTION, TRAVEL_LIMIT, ARC);
        for (int i = 0; i < fibers; ++i)
            strip->AddFiber(Hit(Vector3(0.01f * float(i), y, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
        // The bin keeps its own share of the strip in oldPeels; the share returned to the caller
        // lets a case inspect the strip after the bin has let go of it.
        bin->AddPeelToTrash(strip);
        return strip;
    }
    // Frames until `seconds` of game time have passed since the throw.
    void RunUntil(const PeelBuilder& strip, float seconds) {
        // Time is measured from the throw, not from this call, so calls with growing values
        // continue on one clock. The loop stops at the first frame at or past the mark and may
        // overshoot by a part of a frame, so the cases keep a margin around each stage boundary.
        while (engine::Time::time() < strip.ejectTime + seconds)
            Frame();
    }

    engine::Transform* floorObject = nullptr;
    engine::Transform* discardPoint = nullptr;
    TrashManager* bin = nullptr;
};

TEST_F(TrashManagerTest, TheBinIsTheSceneInstance) {
    EXPECT_EQ(TrashManager::instance.get(), bin);
}

// The bin is moved and turned before the throw: if reparenting kept the local pose instead of the
// world pose, the strip would jump by 5 units and turn by 30 degrees.
TEST_F(TrashManagerTest, AThrownStripIsEjectedAndKeptUnderTheBinWhereItWas) {
    bin->transform()->SetPosition(Vector3(5, 0, 0));
    bin->transform()->SetRotation(engine::AngleAxis(30.0f, Vector3(0, 1, 0)));
    auto strip = std::make_shared<PeelBuilder>(peelable, Hit(Vector3(0, 1, 0)), ROTATION_RATE,
                                               ROTATION_REDUCTION, TRAVEL_LIMIT, ARC);
    strip->AddFiber(Hit(Vector3(0, 1, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    strip->AddFiber(Hit(Vector3(0.05f, 1, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    const Vector3 where = strip->root->position();
    const engine::Quaternion facing = strip->root->rotation();
    bin->AddPeelToTrash(strip);
    EXPECT_FLOAT_EQ(strip->ejectTime, engine::Time::time());
    EXPECT_FLOAT_EQ(strip->ejectYpos, where.y);
    EXPECT_EQ(strip->root->parent(), bin->transform());
    ExpectNear(where, strip->root->position());
    EXPECT_NEAR(engine::Angle(facing, strip->root->rotation()), 0.0f, 1e-2f);
    ASSERT_TRUE(strip->rgbd) << "thrown with physics by default";
    EXPECT_GT(strip->rgbd->velocity().y, 0.0f) << "pushed along the newest fiber's normal (up)";
    EXPECT_EQ(bin->oldPeels, (std::vector<std::shared_ptr<PeelBuilder>>{strip}));

    // Read at the throw, so it affects the next strip and not the one already in the bin.
    bin->dontEjectWithPhysics = true;
    auto still = Thrown(1.0f);
    EXPECT_FALSE(still->rgbd);
}

// Landing and settling are separate states. Being close to the floor (0.02 above it here) is
// enough for landed, while settled and landedCount also need the strip to have come to rest.
TEST_F(TrashManagerTest, AThrownStripTakesTheBinsDragAndItsLandingIsCounted) {
    bin->ejectDrag = 3.0f;
    floorObject->SetPosition(Vector3(0, 0.9f, 0));
    auto strip = Thrown(1.0f);
    ASSERT_TRUE(strip->rgbd);
    EXPECT_FLOAT_EQ(strip->rgbd->drag(), 3.0f);
    EXPECT_FLOAT_EQ(strip->rgbd->angularDrag(), 3.0f);
    EXPECT_EQ(bin->landedCount, 0);

    // Down at the floor but still dropping fast: passing through, not lying in the bin.
    strip->root->SetPosition(Vector3(0, 0.92f, 0));
    strip->rgbd->SetVelocity(Vector3(0, -3, 0));
    Frame();
    EXPECT_TRUE(strip->landed) << "its landing sounds";
    EXPECT_FALSE(strip->settled);
    EXPECT_EQ(bin->landedCount, 0);

    // At rest there: counted once.
    strip->root->SetPosition(Vector3(0, 0.92f, 0));
    // With gravity on, the frame's physics could set the body moving again and it would not count
    // as at rest.
    strip->rgbd->SetUseGravity(false);
    strip->rgbd->SetVelocity(Vector3(0.0f));
    Frame();
    EXPECT_TRUE(strip->settled);
    EXPECT_EQ(bin->landedCount, 1);
    Frame();
    EXPECT_EQ(bin->landedCount, 1) << "once per strip";
}

// The scale runs linearly from 0.6 at the floor to 1 at the throw height: 0.6 + 0.4 * height, so a
// height of 0.25 gives 0.7.
struct ShrinkCase {
    float height; // of the strip's root: 1 at the throw height, 0 at the floor
    float scale;
};

class TrashShrink : public TrashManagerTest, public ::testing::WithParamInterface<ShrinkCase> {};

// The throw height is stored in ejectYpos at the throw, so the floor and the strip can be moved
// afterwards. If ejectYpos is 2, a height of 0.5 puts the root at 0.5 + 0.5 * 1.5 = 1.25 and the
// expected scale is 0.8.
TEST_P(TrashShrink, FallingStripsShrinkToSixtyPercentAtTheFloor) {
    bin->dontEjectWithPhysics = true;
    auto strip = Thrown(2.0f);
    floorObject->SetPosition(Vector3(0, 0.5f, 0));
    const float floorY = 0.5f;
    strip->root->SetPosition(
        Vector3(0, floorY + GetParam().height * (strip->ejectYpos - floorY), 0));
    Frame();
    ExpectNear(Vector3(GetParam().scale), strip->root->localScale(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(TrashManager, TrashShrink,
                         ::testing::Values(ShrinkCase{1.0f, 1.0f}, ShrinkCase{0.5f, 0.8f},
                                           ShrinkCase{0.25f, 0.7f}, ShrinkCase{0.0f, 0.6f},
                                           ShrinkCase{-0.5f, 0.6f}));

// The scale of 0.9 is planted by hand once the shrinking has ended. A frame that still shrank or
// already sank the strip would change it or the position, so exact equality shows that the bin
// leaves both alone.
TEST_F(TrashManagerTest, AStripRestsFromOneAndAHalfToTwoSecondsAfterTheThrow) {
    bin->dontEjectWithPhysics = true;
    auto strip = Thrown(2.0f);
    RunUntil(*strip, 1.55f);
    strip->root->SetLocalScale(Vector3(0.9f));
    const Vector3 position = strip->root->localPosition();
    RunUntil(*strip, 1.95f);
    EXPECT_EQ(strip->root->localScale(), Vector3(0.9f));
    EXPECT_EQ(strip->root->localPosition(), position);
}

TEST_F(TrashManagerTest, AfterTwoSecondsTheBodyIsStilledAndTheCollidersGoBackToThePool) {
    // Thirteen fibers are enough for a second collider, so the case shows that the whole list is
    // emptied and not just its first entry.
    auto strip = Thrown(2.0f, 13);
    ASSERT_EQ(strip->colliders.size(), 2u);
    // Taken now because the strip's list is empty later. The object can still be read then, since
    // it goes back to the pool and is not destroyed.
    engine::GameObject* collider = strip->colliders[0]->gameObject();
    RunUntil(*strip, 1.99f);
    EXPECT_FALSE(strip->rgbd->isKinematic());
    EXPECT_EQ(strip->colliders.size(), 2u);
    RunUntil(*strip, 2.05f);
    EXPECT_TRUE(strip->rgbd->isKinematic());
    EXPECT_TRUE(strip->colliders.empty());
    EXPECT_FALSE(DRAV::PooledItem::Of(*collider)->alive);
}

struct SinkCase {
    int fibers;
    float speed; // units per second
};

class TrashSink : public TrashManagerTest, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(TrashSink, StillStripsSinkSlowlyAndLongOnesTenTimesFaster) {
    bin->dontEjectWithPhysics = true;
    auto strip = Thrown(2.0f);
    // Pads the list with copies of the first fiber. The sinking speed depends on the number of
    // fibers, so a long strip need not be built fiber by fiber.
    strip->fibers.resize(std::size_t(GetParam().fibers), strip->fibers.front());
    RunUntil(*strip, 2.1f);
    const float before = strip->root->localPosition().y;
    Frame();
    EXPECT_NEAR(before - strip->root->localPosition().y, GetParam().speed * FRAME, 1e-6f);
}

// The pair 349 and 350 pins the threshold: 350 fibers is the first count that sinks at the faster
// speed.
INSTANTIATE_TEST_SUITE_P(TrashManager, TrashSink,
                         ::testing::Values(SinkCase{2, 0.02f}, SinkCase{349, 0.02f},
                                           SinkCase{350, 0.2f}, SinkCase{1000, 0.2f}));

// Two strips are thrown and one is put just below the point, which shows that removing an entry
// from oldPeels leaves its neighbour in place.
TEST_F(TrashManagerTest, StripsBelowTheDiscardPointAreDisposedOf) {
    bin->dontEjectWithPhysics = true;
    discardPoint->SetPosition(Vector3(0, 0, 0));
    auto low = Thrown(1.0f);
    auto high = Thrown(1.0f);
    low->root->SetPosition(Vector3(0, -0.01f, 0));
    Frame();
    EXPECT_FALSE(low->root);
    EXPECT_EQ(low->fiberFrontMesh, nullptr);
    EXPECT_EQ(bin->oldPeels, (std::vector<std::shared_ptr<PeelBuilder>>{high}));

    // Without a discard point nothing is disposed of by height.
    bin->trashDiscardPoint.reset();
    high->root->SetPosition(Vector3(0, -50, 0));
    Frame();
    EXPECT_TRUE(high->root);
    EXPECT_EQ(bin->oldPeels.size(), 1u);
}

// The bin is destroyed at once, without a frame in between, so the clean-up must come from its
// destruction and not from its update. The bin pointer must not be used after that.
TEST_F(TrashManagerTest, StripsStillInTheBinGoWithIt) {
    auto strip = Thrown(1.0f, 3);
    engine::GameObject* collider = strip->colliders.at(0)->gameObject();
    engine::DestroyImmediate(bin->gameObject());
    EXPECT_FALSE(strip->root);
    EXPECT_EQ(strip->fiberBackMesh, nullptr);
    EXPECT_FALSE(DRAV::PooledItem::Of(*collider)->alive)
        << "returned to the pool, not destroyed with the strip";
}

// The bin turns about its own axes at the fruit's speed in force minus targetRelativeSpeed.
struct TurnCase {
    // The expected rate is 90 * (1 - dampingRatio) minus the target speed about Y: damping of 0.5
    // gives 45, and a target of 30 without damping gives 60.
    float dampingRatio;
    Vector3 targetRelativeSpeed;
    float degreesPerSecond; // about +Y, with the fruit at 90 degrees per second
};

class TrashTurn : public TrashManagerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TrashTurn, FollowsTheFruitsTurn) {
    // The manager is data only here (dormant): its own turn of the fruit is not under test.
    auto* fruit = world.CreateDormant("Turner", engine::World::ASSET_SCENE)
                      ->AddComponent<RotationSpeedManager>();
    fruit->currentRotationSpeed = Vector3(0, 90, 0);
    fruit->dampingRatio = GetParam().dampingRatio;
    // Set by hand because the dormant manager is not awake to do it.
    RotationSpeedManager::instance = fruit;
    bin->targetRelativeSpeed = GetParam().targetRelativeSpeed;
    for (int i = 0; i < 10; ++i)
        Frame();
    const float expected = GetParam().degreesPerSecond * 10 * FRAME;
    // The angle between two rotations has no sign, so this checks only the amount. Turning the X
    // axis in the next check catches a wrong axis or direction.
    EXPECT_NEAR(engine::Angle(engine::Quaternion(1, 0, 0, 0), bin->transform()->rotation()),
                std::abs(expected), 1e-3f);
    ExpectNear(engine::AngleAxis(expected, Vector3(0, 1, 0)) * Vector3(1, 0, 0),
               bin->transform()->rotation() * Vector3(1, 0, 0), 1e-4f, "about +Y");
}

INSTANTIATE_TEST_SUITE_P(TrashManager, TrashTurn,
                         ::testing::Values(TurnCase{0.0f, Vector3(0.0f), 90.0f},
                                           TurnCase{0.5f, Vector3(0.0f), 45.0f},
                                           TurnCase{1.0f, Vector3(0.0f), 0.0f},
                                           TurnCase{0.0f, Vector3(0, 30, 0), 60.0f}));

// No manager is set in this case, so the bin has to cope with an empty instance; exact equality
// means that its rotation was not touched at all.
TEST_F(TrashManagerTest, WithoutARotationManagerTheBinStandsStill) {
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(bin->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
}

} // namespace
