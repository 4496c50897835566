// A plate zone's layouts: the ring shrunk to a whole number of slices, the single centre slot
// of a zone too small for one, the fan's slots about each segment's centre line, the slots'
// facing and names, the neighbours (the ring wraps, fan segments do not), the produce hung
// over slot 0, and the produce's parts padded to the slot count.
#include "PlateTestSupport.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"

#include <cmath>

namespace kitchentest {
namespace {

// Unit direction on the ground: 0 is world forward and 90 is world right, the same sense in which
// the slots are numbered.
engine::Vector3 Dir(float degrees) {
    const float a = degrees * engine::DEG2RAD;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// Compares by distance, so one tolerance covers all three axes, and prints the index because it is
// called inside loops over the slots.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const char* what,
                int index) {
    EXPECT_NEAR(engine::Distance(actual, expected), 0.0f, 1e-4f)
        << what << " " << index << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(PlateTest, ARingOfRadiusOneTakesTwentySlicesOfPointThreeOnAShrunkRing) {
    // Off the origin on every axis, so a slot placed without regard to the plate's position would
    // show.
    plate->transform()->SetPosition({0.5f, 1.0f, -0.25f});
    PlateZone* zone = AddZone(1.0f, 0.3f);
    plate->Init();
    // The full circumference is 6.283, which holds 20.9 slices of 0.3. Only whole slices count, so
    // the ring shrinks to 20 times 0.3, or 6.0, and its radius to 0.955; the slices then close the
    // ring without a gap.
    ASSERT_EQ(zone->numberOfSlices(), 20);
    EXPECT_NEAR(zone->decorationRadius(), 6.0f / 6.2831855f, 1e-5f);
    EXPECT_NEAR(zone->decorationRadius(), 0.955f, 1e-3f);
    EXPECT_NEAR(zone->decorationCircumference, 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(zone->sliceAngle, 18.0f);
    ASSERT_EQ(zone->points().size(), 20u);
    const engine::Vector3 centre = zone->transform()->position();
    for (int b = 0; b < 20; ++b) {
        const PlateZone::Point& slot = zone->points()[static_cast<std::size_t>(b)];
        engine::Transform* t = slot.point();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject()->name, "Point (" + std::to_string(b) + ")");
        EXPECT_EQ(t->parent(), zone->transform());
        EXPECT_FALSE(slot.occupied());
        const engine::Vector3 d = Dir(18.0f * float(b));
        ExpectNear(t->position(), centre + d * zone->decorationRadius() + engine::vec3::up * 0.05f,
                   "slot", b);
        // The slots face inwards, towards the zone's centre.
        ExpectNear(t->forward(), -d, "facing of slot", b);
        ExpectNear(t->up(), engine::vec3::up, "up of slot", b);
        // The ring wraps: slot 0's previous is the last, the last's next is slot 0.
        EXPECT_EQ(slot.nearbyPoints[0], (b + 19) % 20);
        EXPECT_EQ(slot.nearbyPoints[1], (b + 1) % 20);
    }
}

TEST_F(PlateTest, AZoneShorterRoundThanOneSliceGetsOneSlotAtItsCentre) {
    // The circumference is 0.25, less than one slice of 0.3, so rounding down would give no slots
    // at all; the zone still gets one, with the radius brought to 0.
    PlateZone* zone = AddZone(0.04f, 0.3f);
    plate->Init();
    ASSERT_EQ(zone->numberOfSlices(), 1);
    ASSERT_EQ(zone->points().size(), 1u);
    EXPECT_FLOAT_EQ(zone->decorationRadius(), 0.0f);
    EXPECT_FLOAT_EQ(zone->sliceAngle, 360.0f);
    ExpectNear(zone->points()[0].point()->position(),
               zone->transform()->position() + engine::vec3::up * 0.05f, "slot", 0);
}

TEST_F(PlateTest, AFanPlacesItsSlotsAtTheCentreLineThenAlternatelyToEitherSide) {
    // The slot count comes from the fan fields, 3 times 5, and not from the circumference, which
    // would hold 16 slices. The radius stays at 0.8 and is not shrunk as a ring's is.
    PlateZone* zone = AddZone(0.8f, 0.3f, 3, [](PlateZone& z) {
        z.partialFill = true;
        z.segments = 3;
        z.slicesEachSegment = 5;
        z.segmentAngle = 10.0f;
    });
    plate->Init();
    ASSERT_EQ(zone->numberOfSlices(), 15);
    EXPECT_FLOAT_EQ(zone->sliceAngle, 120.0f);
    ASSERT_EQ(zone->points().size(), 15u);
    const engine::Vector3 centre = zone->transform()->position();
    // The centre comes first, then each step of 10 degrees to one side and the other, in the order
    // in which the slots are numbered.
    const float offsets[] = {0.0f, 10.0f, -10.0f, 20.0f, -20.0f};
    for (int j = 0; j < 3; ++j) {
        const engine::Vector3 s = Dir(120.0f * float(j));
        const engine::Vector3 side(s.z, 0.0f, -s.x); // world up x centre direction
        for (int k = 0; k < 5; ++k) {
            // Segment j owns the indexes 5j to 5j + 4. Neighbours go by index and not by place:
            // slots 1 and 2 are linked although they lie at +10 and -10 with slot 0 between them.
            const int index = k + 5 * j;
            const PlateZone::Point& slot = zone->points()[static_cast<std::size_t>(index)];
            const float a = offsets[k] * engine::DEG2RAD;
            // Turns the segment's centre line by the offset; positive angles go to the right as
            // seen from the centre.
            const engine::Vector3 d = s * std::cos(a) + side * std::sin(a);
            ExpectNear(slot.point()->position(), centre + d * 0.8f + engine::vec3::up * 0.05f,
                       "fan slot", index);
            ExpectNear(slot.point()->forward(), -d, "facing of fan slot", index);
            // Open at both ends of a segment, and not linked to the next segment.
            EXPECT_EQ(slot.nearbyPoints[0], k == 0 ? PlateZone::Point::NONE : index - 1);
            EXPECT_EQ(slot.nearbyPoints[1], k == 4 ? PlateZone::Point::NONE : index + 1);
        }
    }
}

TEST_F(PlateTest, TheProduceHangsOverSlotZeroAtItsOwnHeight) {
    plate->transform()->SetEulerAngles({0.0f, 50.0f, 0.0f});
    PlateZone* zone = AddZone(1.0f, 0.3f);
    // An arbitrary place: Init must replace x and z with those of slot 0 but keep the height of
    // 2.5.
    zone->sliceable->transform()->SetPosition({-3.0f, 2.5f, 4.0f});
    plate->Init();
    const engine::Vector3 slot = zone->points()[0].point()->position();
    const engine::Vector3 produce = zone->sliceable->transform()->position();
    EXPECT_NEAR(produce.x, slot.x, 1e-5f);
    EXPECT_NEAR(produce.z, slot.z, 1e-5f);
    EXPECT_NEAR(produce.y, 2.5f, 1e-5f);
    // Directions are the world's, whatever the plate's turn.
    ExpectNear(slot,
               zone->transform()->position() + Dir(0.0f) * zone->decorationRadius() +
                   engine::vec3::up * 0.05f,
               "slot", 0);
}

TEST_F(PlateTest, FewerPartsThanSlotsArePaddedWithCopiesInCyclicOrder) {
    PlateZone* zone = AddZone(0.3f, 0.3f, 3); // circumference 1.88: 6 slots
    plate->Init();
    ASSERT_EQ(zone->numberOfSlices(), 6);
    Sliceable* produce = zone->sliceable.get();
    // A copy of the list, because DropSlices adds to the produce's own list and the originals are
    // needed for comparison.
    const std::vector<engine::Ref<engine::GameObject>> before = produce->parts;
    // Called directly, with no touch and no frame stepped: the padding happens within the call
    // itself, and the copies are still where their originals hang.
    produce->DropSlices(*zone);
    ASSERT_EQ(produce->parts.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(produce->parts[i].get(), before[i].get());
    for (std::size_t i = 3; i < 6; ++i) {
        engine::GameObject* copy = produce->parts[i].get();
        // Parts 3, 4 and 5 are copies of 0, 1 and 2.
        engine::GameObject* original = before[i % 3].get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->transform()->parent(), original->transform()->parent());
        EXPECT_NEAR(
            engine::Distance(copy->transform()->position(), original->transform()->position()),
            0.0f, 1e-5f)
            << "copy " << i << " of part " << i % 3;
    }
}

TEST_F(PlateTest, AsManyPartsAsSlotsAreNotPadded) {
    // Eight parts for six slots: the surplus is kept, neither cut down nor added to.
    PlateZone* zone = AddZone(0.3f, 0.3f, 8);
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    produce->DropSlices(*zone);
    EXPECT_EQ(produce->parts.size(), 8u);
}

} // namespace
} // namespace kitchentest
