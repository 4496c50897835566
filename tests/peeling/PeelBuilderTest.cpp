// The peel strip: creation and registration, fiber placement and bending, the colliders every
// ten fibers, the curl and its smoothing, the queries, the throw, the disposal and the mesh
// rebuild requests with their busy flag.
#include "PeelTestSupport.h"
#include "drav/PooledItem.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace peeltest;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;

// Takes a peel strip through its life and compares each stage with values worked out in the test.
// Fibers enter through AddFiber and follow the knife through UpdateLastFibers; either may turn the
// root, so points kept in the strip's frame have to pass through its transform before they are
// compared with world points. Strips share a serial counter, a registry and one busy flag, and the
// tests rely on finding these reset. The rebuild tests request a mesh, wait for the worker flags
// and then step a frame, because the upload happens in a frame's poll.
class PeelBuilderTest : public PeelWorldTest {};

// -- Creation ---------------------------------------------------------------------------------

TEST_F(PeelBuilderTest, ANewStripHasItsObjectsMeshesMaterialsAndThicknessesAndNoFibers) {
    auto strip = Strip(Vector3(1, 2, 3));
    ASSERT_TRUE(strip->root);
    EXPECT_EQ(strip->root->gameObject()->name, "peel");
    EXPECT_EQ(strip->root->parent(), nullptr);
    ExpectNear(Vector3(1, 2, 3), strip->root->position());
    EXPECT_EQ(strip->root->rotation(), Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(strip->fibers.empty());
    EXPECT_EQ(strip->GetTotalFiberLength(), 0.0f);
    EXPECT_EQ(strip->ARC_N, ARC);
    EXPECT_EQ(strip->travelLimit, TRAVEL_LIMIT);

    // The two layers share the full thickness unevenly: 0.6 and 1.4 times the half thickness of
    // 0.01 give 0.006 and 0.014, which together make 0.02.
    EXPECT_EQ(strip->half_thickness, 0.01f);
    EXPECT_FLOAT_EQ(strip->frontThickness, 0.006f);
    EXPECT_FLOAT_EQ(strip->backThickness, 0.014f);

    struct Side {
        engine::GameObject* object;
        const char* name;
        const char* mesh;
        std::shared_ptr<engine::Material> material;
        engine::ShadowCastingMode shadows;
    };
    for (const Side& side : {Side{strip->front, "front", "fberFrontMesh", peelable->skinMaterial0,
                                  engine::ShadowCastingMode::TwoSided},
                             Side{strip->back, "back", "fberBackMesh", peelable->skinMaterial1,
                                  engine::ShadowCastingMode::Off}}) {
        ASSERT_NE(side.object, nullptr);
        EXPECT_EQ(side.object->name, side.name);
        EXPECT_EQ(side.object->transform()->parent(), strip->root.get());
        auto* filter = side.object->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->mesh()->name, side.mesh);
        auto* renderer = side.object->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial(), side.material);
        EXPECT_FALSE(renderer->receiveShadows);
        EXPECT_EQ(renderer->shadowCastingMode, side.shadows);
    }
    // Identity matters here, not equal content: a rebuild fills the meshes the strip holds, and
    // the result is drawn because the filters point at the same objects.
    EXPECT_EQ(strip->front->GetComponent<engine::MeshFilter>()->mesh(), strip->fiberFrontMesh);
    EXPECT_EQ(strip->back->GetComponent<engine::MeshFilter>()->mesh(), strip->fiberBackMesh);
}

TEST_F(PeelBuilderTest, StripsTakeSerialNumbersAndStayRegisteredWhileTheyLive) {
    auto first = Strip();
    auto second = Strip();
    // The exact numbers 0 and 1 hold only when the static counter starts this test at zero. The
    // counter itself always names the next free number, hence 2 after two strips.
    EXPECT_EQ(first->peelID, 0);
    EXPECT_EQ(second->peelID, 1);
    EXPECT_EQ(PeelBuilder::peelIDindex, 2);
    // The registry holds plain pointers in order of creation and owns nothing, so a dying strip
    // has to take its own entry out or a dangling pointer would stay behind.
    EXPECT_EQ(PeelBuilder::allRegisteredPeels,
              (std::vector<PeelBuilder*>{first.get(), second.get()}));
    first.reset();
    EXPECT_EQ(PeelBuilder::allRegisteredPeels, (std::vector<PeelBuilder*>{second.get()}));
}

// -- Fibers -----------------------------------------------------------------------------------

TEST_F(PeelBuilderTest, ANewStripOfTwoCoincidentFibersRecordsNoLengthAndDoesNotCurl) {
    // Both fibers lie on the same point, so there is no segment to take a direction from and the
    // values set at construction must survive the move.
    auto strip = NewStrip(Vector3(0, 1, 0));
    ASSERT_EQ(strip->fibers.size(), 2u);
    const PeelFiber& f0 = *strip->lastFiber_0();
    EXPECT_EQ(f0.lastRecordedLength, 0.0f);
    EXPECT_EQ(strip->GetTotalFiberLength(), 0.0f);
    // The default up offsets stay: across the world up axis... of a vertical normal: forward.
    ExpectNear(Vector3(-0.05f, 0, 0), f0.upOffset);
    // With the normal (0, 1, 0) the forward axis stands in for up: (0, 0, 1) × (0, 1, 0) = (-1, 0,
    // 0), scaled by the half width 0.05 to -0.05 along x.
    ExpectNear(Vector3(-0.05f, 0, 0), strip->lastFiber_1()->upOffset);
    EXPECT_EQ(strip->root->rotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(strip->lastNormalizedRotation, 0.0f);
    EXPECT_EQ(f0.uv_U, UV_U);
    EXPECT_EQ(f0.uv_D, UV_D);
    // Two fibers fill the two newest places; asking for a third gives null rather than an
    // out-of-range element, so callers must check.
    EXPECT_EQ(strip->lastFiber_2(), nullptr);
}

TEST_F(PeelBuilderTest, TheNewestFiberFollowsTheKnifeAndTheOlderOnesStayWhereTheyWere) {
    auto strip = NewStrip();
    strip->UpdateLastFibers(Hit(Vector3(0.05f, 0, 0)), UV_U, UV_D);
    strip->AddFiber(Hit(Vector3(0.12f, 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    // A copy by value, because the next move rewrites the newest fibers in place. Its entries 0
    // and 1 become the third-newest and second-newest fibers below.
    const std::vector<PeelFiber> before = strip->fibers;

    const engine::Vector2 uvU(0.5f, 0.5f), uvD(0.6f, 0.6f);
    const engine::RaycastHit knife = Hit(Vector3(0.2f, 0, 0.05f));
    strip->UpdateLastFibers(knife, uvU, uvD);
    // The knife move below has already turned the root, yet the expected base point can be taken
    // through the present transform: the turn pivots on the newest base point, so that point's
    // world position has not changed.
    const PeelFiber& f0 = *strip->lastFiber_0();
    const PeelFiber& f1 = *strip->lastFiber_1();
    const PeelFiber& f2 = *strip->lastFiber_2();

    // The oldest fiber is untouched (in the strip's own frame).
    EXPECT_EQ(f2.basePoint, before[0].basePoint);
    EXPECT_EQ(f2.upOffset, before[0].upOffset);
    EXPECT_EQ(f2.UpPosFront, before[0].UpPosFront);
    // Just the base point of this fiber is compared with the copy. Its up offset and corners are
    // worked out afresh on each move, since its newer segment swings with the knife.
    EXPECT_EQ(f1.basePoint, before[1].basePoint);

    // The newest lies at the lifted hit, across its segment.
    ExpectNear(
        strip->root->InverseTransformPoint(knife.point + knife.normal * PeelBuilder::EXTRUDE_CONST),
        f0.basePoint, 1e-5f, "newest base point");
    // The direction runs from the second-newest fiber to the newest. The order matters: swapping
    // the two would flip the cross product and put the up edge on the other side of the strip.
    const Vector3 d = f0.basePoint - f1.basePoint;
    EXPECT_FLOAT_EQ(f0.lastRecordedLength, engine::Magnitude(d));
    ExpectNear(engine::Normalized(engine::Cross(engine::Normalized(d), f0.normal)) * 0.05f,
               f0.upOffset, 1e-6f, "newest up offset");
    // The second-newest lies across the mean of its two segments.
    const Vector3 bend =
        (engine::Normalized(d) + engine::Normalized(f1.basePoint - f2.basePoint)) * 0.5f;
    ExpectNear(engine::Normalized(engine::Cross(bend, f1.normal)) * 0.05f, f1.upOffset, 1e-6f,
               "bent up offset");
    // Both have their corners again.
    ExpectNear(f0.ShiftedPoint + f0.upOffset + f0.normal * f0.half_thickness, f0.UpPosFront);
    ExpectNear(f1.ShiftedPoint - f1.upOffset - f1.normal * f1.half_thickness, f1.DownPosBack);
    EXPECT_EQ(f0.uv_U, uvU);
    EXPECT_EQ(f0.uv_D, uvD);
}

TEST_F(PeelBuilderTest, AnAddedFiberStartsAcrossTheLastSegment) {
    auto strip = Strip();
    strip->AddFiber(Hit(Vector3(0.0f)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    // A second fiber 0.1 along +X (the root has not turned yet: its frame is the world's).
    strip->fibers.push_back(strip->fibers.back());
    // Written straight into the list, so no move runs and the root does not curl. The base lies at
    // y = 0, while a hit is lifted by EXTRUDE_CONST along its normal; the hit passed next is
    // lowered by the same amount so that it lands exactly here and the length is zero.
    strip->fibers.back().basePoint = Vector3(0.1f, 0, 0);
    // The new fiber lands on that newest one, so the move finds no length and keeps the up
    // offset the segment gave it: across +X, not the default across the up axis.
    strip->AddFiber(Hit(Vector3(0.1f, -PeelBuilder::EXTRUDE_CONST, 0)), 0.07f, Vector3(0.0f), UV_U,
                    UV_D);
    const PeelFiber& added = *strip->lastFiber_0();
    EXPECT_EQ(added.lastRecordedLength, 0.0f);
    // The segment runs along +X with a slight drop from the lifted first fiber. Crossing it with
    // the normal +Y cancels the vertical part and leaves +Z, scaled by this fiber's own half width
    // 0.07. The default axis would have given -0.07 along x instead.
    ExpectNear(Vector3(0, 0, 0.07f), added.upOffset);
}

// -- Colliders --------------------------------------------------------------------------------

TEST_F(PeelBuilderTest, AColliderIsPlacedAtFiberZeroOnTheThirdFiberAndEveryTenFibersAfter) {
    auto strip = Strip();
    // Pairs of fiber count and expected number of colliders. A collider appears when the count
    // less three is a multiple of ten, and it belongs to the fiber at that index: count 13 gives
    // fiber 10, count 23 gives fiber 20. The counts on either side of a step pin it exactly.
    const std::vector<std::pair<int, int>> expectedAfter = {{1, 0},  {2, 0},  {3, 1},  {4, 1},
                                                            {12, 1}, {13, 2}, {22, 2}, {23, 3}};
    std::size_t next = 0;
    for (int count = 1; count <= 23; ++count) {
        strip->AddFiber(Hit(Vector3(0.02f * float(count), 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
        // The table is walked in step with the loop, so its counts must rise; an entry out of
        // order would never match, and those after it would go unchecked.
        if (next < expectedAfter.size() && expectedAfter[next].first == count) {
            EXPECT_EQ(int(strip->colliders.size()), expectedAfter[next].second)
                << "after fiber " << count;
            ++next;
        }
    }
    // Each sits on its fiber (0, 10, 20) in the strip's frame, faces along the fiber's normal
    // and is scaled to the segment, the width and the thickness.
    for (std::size_t c = 0; c < strip->colliders.size(); ++c) {
        const engine::Transform* collider = strip->colliders[c];
        // The fiber is looked up again after the whole strip has grown. Collider and fiber are
        // both in the strip's frame, so the turns of the root in between do not part them.
        const PeelFiber& fiber = strip->fibers[10 * c];
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->parent(), strip->root.get());
        EXPECT_TRUE(DRAV::Pool::IsPooled(collider->gameObject()));
        ExpectNear(fiber.ShiftedPoint, collider->localPosition(), 1e-4f, "collider position");
        ExpectNear(fiber.normal, collider->localRotation() * Vector3(0, 0, 1), 1e-4f,
                   "collider facing");
        // The local z axis faces along the normal, so z carries the thickness. All three sizes are
        // doubled because the fiber keeps half measures and the length allows for TRAVEL_LIMIT to
        // either side.
        ExpectNear(Vector3(TRAVEL_LIMIT * 2, fiber.halfPeelWidth * 2, fiber.half_thickness * 2),
                   collider->localScale(), 1e-6f, "collider scale");
    }
}

TEST_F(PeelBuilderTest, WithoutAPeelStageTheStripHasNoColliders) {
    PeelGameManager::instance.reset();
    auto strip = Strip();
    // Three fibers are the count at which the first collider would otherwise be placed, so fewer
    // would prove nothing.
    for (int count = 1; count <= 3; ++count)
        strip->AddFiber(Hit(Vector3(0.02f * float(count), 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    EXPECT_TRUE(strip->colliders.empty());
    // A missing stage is a normal state, passed over without a word in the log.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// -- Curl -------------------------------------------------------------------------------------

struct CurlCase {
    float earlierLength; // total length of the strip before the move
    float degreesPerUnit;
};

class CurlRate : public PeelBuilderTest, public ::testing::WithParamInterface<CurlCase> {};

TEST_P(CurlRate, TurnsTheStripAboutTheCutByTheGrowthTimesTheRate) {
    constexpr float GROWTH = 0.01f;
    auto strip = NewStrip();
    // Puts the wanted length on the oldest fiber instead of growing a long strip. With 0.5 it gets
    // 0.49, and the move of 0.01 brings the total to 0.5, the length at which the rate is then
    // checked.
    strip->fibers.front().lastRecordedLength = GetParam().earlierLength - GROWTH;
    strip->UpdateLastFibers(Hit(Vector3(GROWTH, 0, 0)), UV_U, UV_D);
    ASSERT_FLOAT_EQ(strip->GetTotalFiberLength(), GetParam().earlierLength);

    // The first turn of a strip is not smoothed: growth × rate, about the newest fiber's up
    // axis through its base point (which therefore stays where it is).
    EXPECT_NEAR(strip->lastNormalizedRotation * engine::Time::deltaTime(),
                GROWTH * GetParam().degreesPerUnit, 1e-3f);
    // The angle between two rotations has no sign, so this checks the size of the turn alone; the
    // direction rests on the signed check before it.
    EXPECT_NEAR(engine::Angle(Quaternion(1, 0, 0, 0), strip->root->rotation()),
                std::abs(GROWTH * GetParam().degreesPerUnit), 1e-2f);
    ExpectNear(Vector3(GROWTH, PeelBuilder::EXTRUDE_CONST, 0),
               strip->root->TransformPoint(strip->lastFiber_0()->basePoint), 1e-5f, "pivot");
}

INSTANTIATE_TEST_SUITE_P(PeelBuilder, CurlRate,
                         ::testing::Values(CurlCase{0.5f, -500.0f}, CurlCase{1.0f, -500.0f},
                                           CurlCase{2.0f, -380.0f}, CurlCase{4.0f, -320.0f}));

// Grows a strip along +X on a surface facing +Y (the skin's normal), in steps of 0.01 with a
// fiber every TRAVEL_LIMIT, as the peeler does; returns each fiber's centre and normal in the
// world, oldest first.
struct StripShape {
    std::vector<Vector3> points, normals;
};
StripShape GrowAlongX(PeelBuilder& strip, float length, engine::Vector2 uvU, engine::Vector2 uvD) {
    constexpr float STEP = 0.01f;
    // The float step accumulates rounding, so the last position may fall just short of the asked
    // length or be left out; the checks on the shape do not depend on the exact end.
    for (float x = STEP; x <= length; x += STEP) {
        const engine::RaycastHit knife = Hit(Vector3(x, 0, 0));
        // The limit is tested before the move: once the knife is too far from the second-newest
        // fiber, a new one starts at the knife and the old newest stops following it. The update
        // after it then finds no growth and carries the curl on.
        if (strip.WillExceedTravelLimit(knife.point)) strip.AddFiber(knife, 0.05f, Vector3(0.0f), uvU, uvD);
        strip.UpdateLastFibers(knife, uvU, uvD);
    }
    StripShape shape;
    for (const PeelFiber& f : strip.fibers) {
        // World positions are read once the strip is complete. Each move can turn the root and
        // swing the older fibers along, so points collected during the growth would belong to
        // different poses.
        shape.points.push_back(strip.root->TransformPoint(f.ShiftedPoint));
        shape.normals.push_back(engine::Normalized(strip.root->TransformDirection(f.normal)));
    }
    return shape;
}

struct CurlAxisCase {
    float lean, pitch;
    bool helix; // the coils advance along the axis (else a roll in one plane)
};

class CurlAxis : public PeelBuilderTest, public ::testing::WithParamInterface<CurlAxisCase> {};

// The strip is cut from a surface facing +Y and grown along +X; the fruit lies below y = 0.
TEST_P(CurlAxis, ShapesTheStripAsARollOrAHelix) {
    auto strip = NewStrip();
    // At -360 degrees per unit, each step of 0.01 asks for a turn of 3.6 degrees, tight enough for
    // the coil to show within a length of 1.5.
    strip->rotationRatePerTravel = -360.0f;
    strip->totalRotationReduction = 0.0f;
    strip->curlAxisLean = GetParam().lean;
    strip->curlAxisPitch = GetParam().pitch;
    const StripShape shape = GrowAlongX(*strip, 1.5f, UV_U, UV_D);
    // At least 13 points give 12 or more tangents, which keeps the indices counted from both ends
    // below in range and apart.
    ASSERT_GT(shape.points.size(), 12u);

    // Tangents of the centre line; a roll keeps them in one plane, a helix turns them about
    // its axis at a constant angle.
    std::vector<Vector3> tangents;
    for (std::size_t i = 1; i < shape.points.size(); ++i)
        tangents.push_back(engine::Normalized(shape.points[i] - shape.points[i - 1]));
    const std::size_t n = tangents.size();
    // On a helix the change from one tangent to the next is square to the axis, so the cross
    // product of two such changes gives the axis. They are taken near opposite ends, leaving out
    // the end segments; two parallel changes would have no usable product.
    const Vector3 axis = engine::Normalized(engine::Cross(tangents[2] - tangents[1], tangents[n - 2] - tangents[n - 3]));
    float minAngle = 90.0f, maxAngle = 0.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // The absolute value makes the sign of the computed axis irrelevant. A roll has its
        // tangents square to the axis and gives 0; a helix whose tangents stand at 60 degrees to
        // it gives 30. The result lies between 0 and 90, which is why the minimum starts at 90.
        const float a = std::abs(90.0f - engine::Angle(axis, tangents[i])); // from square to the axis
        minAngle = std::min(minAngle, a);
        maxAngle = std::max(maxAngle, a);
    }
    EXPECT_LT(maxAngle - minAngle, 2.0f) << "a constant angle to one axis";
    if (GetParam().helix) EXPECT_GT(minAngle, 10.0f) << "the coils advance along the axis";
    else EXPECT_LT(maxAngle, 1.0f) << "a roll in one plane";

    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vector3 bend = tangents[i] - tangents[i - 1];
        // Tangents i - 1 and i meet at point i, so this is the normal at the very fiber where the
        // bend happens. The bend points towards the inside of the coil, and its dot product with
        // the skin tells which side the skin is on.
        const Vector3 skin = shape.normals[i];
        if (!GetParam().helix) {
            // The plain roll lifts off the surface with its skin inside the coil.
            EXPECT_GT(engine::Dot(bend, skin), 0.0f) << "fiber " << i;
        } else {
            // The helix coils beside the cut and climbs away from the fruit, its skin facing
            // out, away from the fruit; no part of it dips into the fruit.
            EXPECT_GT(skin.y, 0.25f) << "fiber " << i;
            // The small slack below zero absorbs rounding; the surface itself is the plane y = 0.
            EXPECT_GT(shape.points[i].y, -1e-3f) << "fiber " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PeelBuilder, CurlAxis,
                         ::testing::Values(CurlAxisCase{0.0f, 0.0f, false}, CurlAxisCase{90.0f, -35.0f, true},
                                           CurlAxisCase{80.0f, -25.0f, true}));

TEST_F(PeelBuilderTest, AMoveWithoutGrowthCarriesTheLastCurlOnAtEightyFivePercent) {
    auto strip = NewStrip();
    strip->UpdateLastFibers(Hit(Vector3(0.05f, 0, 0)), UV_U, UV_D);
    const engine::RaycastHit knife = Hit(Vector3(0.12f, 0, 0));
    strip->AddFiber(knife, 0.05f, Vector3(0.0f), UV_U, UV_D);
    // AddFiber has already moved the strip once and set this speed. It must not be zero, or the 85
    // percent check below would pass with nothing turning.
    const float speed = strip->lastNormalizedRotation;
    ASSERT_NE(speed, 0.0f);
    const Quaternion before = strip->root->rotation();

    strip->UpdateLastFibers(knife, UV_U, UV_D); // the same hit, as the peeler does
    EXPECT_FLOAT_EQ(strip->lastNormalizedRotation, 0.85f * speed);
    // The carried speed is per second and is applied for one frame, so the turn is 0.85 × speed ×
    // FRAME; the absolute value is needed because the measured angle has no sign.
    EXPECT_NEAR(engine::Angle(before, strip->root->rotation()), std::abs(0.85f * speed * FRAME),
                1e-2f);
}

TEST_F(PeelBuilderTest, AKnifeRestingOnANewStripDoesNotTurnIt) {
    auto strip = NewStrip();
    for (int i = 0; i < 3; ++i)
        strip->UpdateLastFibers(Hit(Vector3(0.0f)), UV_U, UV_D);
    // With no growth and a starting speed of zero, the carried part is 0.85 × 0, so repeated moves
    // cannot start a turn and the rotation can be compared exactly.
    EXPECT_EQ(strip->root->rotation(), Quaternion(1, 0, 0, 0));
}

// -- Queries ----------------------------------------------------------------------------------

TEST_F(PeelBuilderTest, DistancesAreMeasuredFromTheSecondNewestFiberInTheWorld) {
    auto strip = NewStrip();
    strip->UpdateLastFibers(Hit(Vector3(0.05f, 0, 0)), UV_U, UV_D);
    strip->AddFiber(Hit(Vector3(0.11f, 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    const PeelFiber& f0 = *strip->lastFiber_0();
    const PeelFiber& f1 = *strip->lastFiber_1();
    const PeelFiber& f2 = *strip->lastFiber_2();
    // Base points are kept in the strip's frame and the root has curled by now, so the reference
    // is brought into the world before the offsets are added.
    const Vector3 from = strip->root->TransformPoint(f1.basePoint);

    struct Probe {
        Vector3 offset;
        bool jump;
        bool travel;
    };
    // The probes bracket both limits: the travel limit lies between 0.05 and 0.2, the jump limit
    // between 0.5 and 0.6. They point along different axes because the straight distance counts,
    // not the progress along the stroke.
    for (const Probe& p :
         {Probe{Vector3(0.05f, 0, 0), false, false}, Probe{Vector3(0, 0.2f, 0), false, true},
          Probe{Vector3(0, 0, 0.5f), false, true}, Probe{Vector3(0.6f, 0, 0), true, true}}) {
        EXPECT_NEAR(strip->GetPotentialStrechDistance(from + p.offset), engine::Magnitude(p.offset),
                    1e-5f);
        EXPECT_EQ(strip->WillExceedJumpLimit(from + p.offset), p.jump);
        EXPECT_EQ(strip->WillExceedTravelLimit(from + p.offset), p.travel);
    }
    EXPECT_EQ(strip->GetTravelVec(), f0.basePoint - f1.basePoint);
    EXPECT_EQ(strip->GetTravelVec_1(), f1.basePoint - f2.basePoint);
    // Unlike the distance queries, this one takes a point already in the strip's frame and just
    // subtracts; a world point would need converting first.
    EXPECT_EQ(strip->GetPotentialTravelVec(Vector3(1, 1, 1)), Vector3(1, 1, 1) - f1.basePoint);
    EXPECT_FLOAT_EQ(strip->GetLastInterFiberDistance(),
                    engine::Magnitude(f0.basePoint - f1.basePoint));
    EXPECT_FLOAT_EQ(strip->GetTotalFiberLength(),
                    f0.lastRecordedLength + f1.lastRecordedLength + f2.lastRecordedLength);
}

TEST_F(PeelBuilderTest, QueriesOfAStripWithoutEnoughFibersAreZero) {
    auto strip = Strip();
    EXPECT_EQ(strip->lastFiber_0(), nullptr);
    // There is no second-newest fiber to measure from, so even a far point gives 0 and a limit
    // check built on this distance would not trip.
    EXPECT_EQ(strip->GetPotentialStrechDistance(Vector3(5, 0, 0)), 0.0f);
    EXPECT_EQ(strip->GetLastInterFiberDistance(), 0.0f);
    EXPECT_EQ(strip->GetTravelVec(), Vector3(0.0f));
    EXPECT_EQ(strip->GetTravelVec_1(), Vector3(0.0f));
}

// The total length is asked for all through a stroke; it must be exactly the oldest-first sum
// of the fibers' lengths, whatever happened to the fiber list meanwhile (the list is public:
// older fibers may be edited, fibers inserted anywhere).
float OldestFirstSum(const std::vector<PeelFiber>& fibers) {
    float sum = 0.0f;
    // The order is part of the contract: float addition rounds at each step, so the same lengths
    // added newest first could differ in the last bits and fail the exact comparison.
    for (const PeelFiber& fiber : fibers) sum += fiber.lastRecordedLength;
    return sum;
}

TEST_F(PeelBuilderTest, TheTotalLengthIsExactlyTheSumOfTheFibersThroughGrowthMovesAndListEdits) {
    auto strip = NewStrip();
    // A wavy stroke with uneven steps, so that the lengths do not add up without rounding.
    for (int i = 1; i <= 40; ++i) {
        const Vector3 knife(0.0137f * float(i), 0.0f, 0.02f * std::sin(0.7f * float(i)));
        // Every third step adds a fiber, 13 in 40 steps on top of the first two, so the sum is
        // checked both while the newest length changes and just after a new fiber joins.
        if (i % 3 == 0) strip->AddFiber(Hit(knife), 0.05f, Vector3(0.0f), UV_U, UV_D);
        strip->UpdateLastFibers(Hit(knife), UV_U, UV_D);
        ASSERT_EQ(strip->GetTotalFiberLength(), OldestFirstSum(strip->fibers)) << "after move " << i;
    }
    // The edits below index up to the fourth fiber and cut the list in half, so they need a list
    // of this size.
    ASSERT_GT(strip->fibers.size(), 10u);

    struct Edit {
        const char* what;
        void (*apply)(std::vector<PeelFiber>&);
    };
    // The edits build on one another. Fifteen fibers become 16 and 17 with the two inserts, 8
    // after the cut, 12 after the append, 11 after the removal and then none; reordering them can
    // break the element counts they rely on.
    for (const Edit& edit : {
             Edit{"an older fiber's length changed",
                  [](std::vector<PeelFiber>& f) { f[2].lastRecordedLength += 0.25f; }},
             Edit{"the oldest fiber's length changed",
                  [](std::vector<PeelFiber>& f) { f.front().lastRecordedLength = 0.125f; }},
             Edit{"a fiber inserted before the newest",
                  [](std::vector<PeelFiber>& f) {
                      PeelFiber extra = f[1];
                      extra.lastRecordedLength = 0.5f;
                      f.insert(f.end() - 1, extra);
                  }},
             Edit{"a fiber inserted at the front",
                  [](std::vector<PeelFiber>& f) { f.insert(f.begin(), f[3]); }},
             Edit{"the newer half removed",
                  [](std::vector<PeelFiber>& f) { f.erase(f.begin() + std::ptrdiff_t(f.size() / 2), f.end()); }},
             Edit{"fibers appended",
                  [](std::vector<PeelFiber>& f) {
                      // The copies go through a separate vector because a vector may not insert a
                      // range of its own elements: growing it would invalidate the source
                      // iterators.
                      const std::vector<PeelFiber> copies(f.begin(), f.begin() + 4);
                      f.insert(f.end(), copies.begin(), copies.end());
                  }},
             Edit{"newest removed", [](std::vector<PeelFiber>& f) { f.pop_back(); }},
             Edit{"all removed", [](std::vector<PeelFiber>& f) { f.clear(); }},
         }) {
        edit.apply(strip->fibers);
        // The strip is not told about an edit to its public list, so a remembered partial sum has
        // to be checked against the fibers before it is used again.
        EXPECT_EQ(strip->GetTotalFiberLength(), OldestFirstSum(strip->fibers)) << edit.what;
    }
    EXPECT_EQ(strip->GetTotalFiberLength(), 0.0f);
}

// -- Throw and disposal -----------------------------------------------------------------------

TEST_F(PeelBuilderTest, AThrownStripRecordsTimeAndHeightAndIsPushedAlongItsNewestNormal) {
    auto strip = Strip(Vector3(0, 1.5f, 0), Vector3(1, 0, 0));
    strip->AddFiber(Hit(Vector3(0, 1.5f, 0), Vector3(1, 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    strip->AddFiber(Hit(Vector3(0, 1.4f, 0), Vector3(1, 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    Frame();
    const float length = strip->EjectPeel(false, 0.75f);
    EXPECT_FLOAT_EQ(length, strip->GetTotalFiberLength());
    EXPECT_GT(length, 0.0f);
    EXPECT_FLOAT_EQ(strip->ejectTime, engine::Time::time());
    EXPECT_FLOAT_EQ(strip->ejectYpos, strip->root->position().y);
    ASSERT_TRUE(strip->rgbd);
    EXPECT_EQ(strip->rgbd->gameObject(), strip->root->gameObject());
    // The second argument of EjectPeel is an impulse along the newest normal, so the velocity it
    // leaves is that impulse divided by the mass. The normal is kept in the strip's frame and is
    // turned into the world first.
    const Vector3 push =
        strip->root->TransformDirection(strip->lastFiber_0()->normal) * 0.75f / strip->rgbd->mass();
    ExpectNear(push, strip->rgbd->velocity(), 1e-4f, "impulse");
    EXPECT_EQ(log.Count(LogType::Error, "is null"), 0);
}

TEST_F(PeelBuilderTest, AStripThrownWithoutPhysicsGetsNoBody) {
    auto strip = NewStrip(Vector3(0, 2, 0));
    // The true argument asks for a throw without physics. The returned length is 0 because the two
    // fibers of a new strip coincide; the height is still recorded.
    EXPECT_EQ(strip->EjectPeel(true, 0.75f), 0.0f);
    EXPECT_FALSE(strip->rgbd);
    EXPECT_EQ(strip->root->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(strip->ejectYpos, 2.0f);
}

TEST_F(PeelBuilderTest, ThrowingAStripWithoutFibersOrRootIsReported) {
    auto strip = Strip();
    strip->EjectPeel(false, 0.75f);
    // A strip with a root but no fibers has no normal to be pushed along, which is reported once;
    // the root is not blamed.
    EXPECT_EQ(log.Count(LogType::Error, "<color='red'>lastFiber_0 is null!</color>"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "root is null"), 0);

    // Takes the root away beneath a living strip. The next throw must notice that before using its
    // transform, report it and return 0.
    engine::DestroyImmediate(strip->root->gameObject());
    EXPECT_EQ(strip->EjectPeel(false, 0.75f), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error, "<color='red'>root is null!</color>"), 1);
}

TEST_F(PeelBuilderTest, UnloadingTheCollidersReturnsTheLiveOnesToThePool) {
    auto strip = Strip();
    for (int count = 1; count <= 13; ++count)
        strip->AddFiber(Hit(Vector3(0.02f * float(count), 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    ASSERT_EQ(strip->colliders.size(), 2u);
    // Fetched now because unloading empties the list. The pool keeps the object, so the pointer
    // can still be used afterwards to inspect its state.
    engine::GameObject* kept = strip->colliders[0]->gameObject();
    engine::DestroyImmediate(strip->colliders[1]->gameObject()); // gone meanwhile: skipped

    strip->UnloadPoolColliders();
    EXPECT_TRUE(strip->colliders.empty());
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_FALSE(DRAV::PooledItem::Of(*kept)->alive);
    EXPECT_NE(kept->transform()->parent(), strip->root.get()) << "returned under the pool's parent";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PeelBuilderTest, TrashingAStripDisposesOfEverythingAndCanBeRepeated) {
    auto strip = Strip();
    for (int count = 1; count <= 3; ++count)
        strip->AddFiber(Hit(Vector3(0.02f * float(count), 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);
    engine::GameObject* collider = strip->colliders.at(0)->gameObject();
    // A weak pointer watches the mesh without keeping it alive; a shared one would itself stop the
    // mesh from expiring.
    std::weak_ptr<engine::Mesh> frontMesh = strip->fiberFrontMesh;

    strip->TrashItems();
    EXPECT_FALSE(strip->root);
    EXPECT_FALSE(strip->front);
    EXPECT_EQ(strip->fiberFrontMesh, nullptr);
    EXPECT_EQ(strip->fiberBackMesh, nullptr);
    EXPECT_TRUE(strip->colliders.empty());
    // The colliders are children of the root, so they must go back to the pool before the root is
    // destroyed, or the pool would lose them.
    EXPECT_FALSE(DRAV::PooledItem::Of(*collider)->alive)
        << "the collider went back to the pool, not down with the root";

    strip->TrashItems();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    Frame(); // the destroyed objects' memory goes at the end of the frame
    EXPECT_TRUE(frontMesh.expired()) << "the strip owned its mesh";
}

TEST_F(PeelBuilderTest, ANewLevelDisposesOfEveryRegisteredStripAndEmptiesTheList) {
    auto first = NewStrip();
    auto second = NewStrip(Vector3(1, 0, 0));
    second->TrashItems(); // already disposed of by its bin
    PeelBuilder::OnNewLevelStarting();
    EXPECT_TRUE(PeelBuilder::allRegisteredPeels.empty());
    EXPECT_FALSE(first->root);
    EXPECT_EQ(first->fiberBackMesh, nullptr);
    EXPECT_EQ(PeelBuilder::peelIDindex, 2) << "serial numbers go on";
    first.reset(); // a cleared strip that dies later leaves the list alone
    EXPECT_TRUE(PeelBuilder::allRegisteredPeels.empty());
}

// -- Mesh rebuilds ----------------------------------------------------------------------------

class PeelBuilderRebuild : public PeelBuilderTest {
protected:
    // Waits for a condition instead of a fixed time, so slow workers cannot fail a test. It does
    // not upload anything; the caller still has to step a frame for the poll to run.
    static void AwaitWorkers() {
        while (!PeelDrawThreader::completeFlag1.load(std::memory_order_acquire) ||
               !PeelDrawThreader::completeFlag2.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
};

TEST_F(PeelBuilderRebuild, OneRebuildIsInFlightAtATimeAndItsEndReleasesTheFlag) {
    MakePeeler();
    auto strip = NewStrip();
    auto other = NewStrip(Vector3(1, 0, 0));
    // The third fiber tells the two strips apart: the job's fiber count and the vertex counts
    // below show whose request was taken.
    other->AddFiber(Hit(Vector3(1.05f, 0, 0)), 0.05f, Vector3(0.0f), UV_U, UV_D);

    strip->UpdateFiberMesh();
    EXPECT_TRUE(PeelBuilder::threadBusy);
    other->UpdateFiberMesh(); // dropped: the flag is shared by all strips
    // Still the first strip's two fibers. Had the second request gone through, the count would be
    // 3 and the data would have changed under running workers.
    EXPECT_EQ(PeelDrawThreader::Count, 2);

    AwaitWorkers();
    Frame();
    EXPECT_FALSE(PeelBuilder::threadBusy);
    // Each fiber adds 4 vertices and the caps add 4 × ARC, so two fibers give 8 plus the caps.
    // Triangles come to 6n + 6 × ARC - 2, hence the 10 below.
    EXPECT_EQ(strip->fiberFrontMesh->vertexCount(), 8 + 4 * ARC);
    EXPECT_EQ(strip->fiberBackMesh->triangleCount(), 10 + 6 * ARC);
    // The refused request is not queued, so this mesh stays empty until the strip asks again.
    EXPECT_EQ(other->fiberFrontMesh->vertexCount(), 0);

    other->UpdateFiberMesh();
    AwaitWorkers();
    Frame();
    EXPECT_EQ(other->fiberFrontMesh->vertexCount(), 12 + 4 * ARC);
}

TEST_F(PeelBuilderRebuild, AStripTooLongForTheWorkersThrowsAndLeavesTheFlagFree) {
    MakePeeler();
    auto strip = NewStrip();
    // One fiber beyond what the workers' storage takes; the copies need no real positions because
    // the length is refused before any job starts.
    strip->fibers.resize(PeelDrawThreader::MAX_LENGTH + 1, strip->fibers.front());
    EXPECT_THROW(strip->UpdateFiberMesh(), std::length_error);
    // A flag left raised by the exception would block rebuilds for all strips, as no job exists
    // that could lower it.
    EXPECT_FALSE(PeelBuilder::threadBusy);
}

TEST_F(PeelBuilderRebuild, APeelerDestroyedDuringARebuildLetsTheNextLevelsStripsRebuild) {
    MeshPeeler* peeler = MakePeeler();
    auto strip = NewStrip();
    strip->UpdateFiberMesh();
    ASSERT_TRUE(PeelBuilder::threadBusy);
    engine::DestroyImmediate(peeler->gameObject()); // the level's scene goes
    // Checked without stepping a frame: the destruction itself has to end the job, because the
    // routine that polls for completion is gone with its host.
    EXPECT_FALSE(PeelBuilder::threadBusy);

    MakePeeler(); // the next level
    PeelBuilder::OnNewLevelStarting();
    auto next = NewStrip();
    next->UpdateFiberMesh();
    // Shows that the request was really taken up; a flag stuck from the lost job would have been
    // dropped silently and left the mesh empty.
    EXPECT_TRUE(PeelBuilder::threadBusy);
    AwaitWorkers();
    Frame();
    EXPECT_FALSE(PeelBuilder::threadBusy);
    EXPECT_EQ(next->fiberFrontMesh->vertexCount(), 8 + 4 * ARC);
}

TEST_F(PeelBuilderRebuild, WithoutAPeelerTheRequestEndsAtOnce) {
    auto strip = NewStrip();
    strip->UpdateFiberMesh();
    // With no host to run the poll, the job's end callback fires within the request itself, so the
    // flag is down on return and nothing is uploaded.
    EXPECT_FALSE(PeelBuilder::threadBusy);
    EXPECT_EQ(strip->fiberFrontMesh->vertexCount(), 0);
}

} // namespace
