// A fiber's placement at a knife hit in the strip root's frame, its default up offset and its
// corner points.
#include "peeling/PeelFiber.h"

#include "PeelTestSupport.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "peeling/PeelBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace peeltest;
using engine::Vector3;

// Checks how a fiber is built from a knife hit: the constructor converts the hit into the root's
// local frame, picks an up offset, and derives the shifted point. The corner points are then
// checked separately by overwriting the inputs and recomputing them. The fixture's root is both
// moved and turned, so a value left in world space does not match its local counterpart.
class PeelFiberTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.CreateGameObject("peel")->transform();
        // The quarter turn about Y puts the world X normal along the root's local Z axis, so
        // skipping the conversion shows up in the checks.
        root->SetPositionAndRotation(Vector3(1, 2, 3), engine::AngleAxis(90.0f, Vector3(0, 1, 0)));
    }
    engine::World world;
    engine::Transform* root = nullptr;
};

TEST_F(PeelFiberTest, TheHitIsTakenIntoTheRootFrameLiftedOffTheSurface) {
    const Vector3 worldNormal(1, 0, 0);
    const PeelFiber fiber(Hit(Vector3(1.5f, 2, 3), worldNormal), *root, 0.05f, Vector3(0, 0, 0.01f),
                          0.002f);
    const Vector3 localNormal = root->InverseTransformDirection(worldNormal);
    ExpectNear(localNormal, fiber.normal);
    // The root-local normal is added to the world point before the conversion.
    ExpectNear(
        root->InverseTransformPoint(Vector3(1.5f, 2, 3) + localNormal * PeelBuilder::EXTRUDE_CONST),
        fiber.basePoint);
    EXPECT_EQ(fiber.halfPeelWidth, 0.05f);
    EXPECT_EQ(fiber.half_thickness, 0.002f);
    EXPECT_EQ(fiber.lastRecordedLength, 0.0f);
    // The shifted point is already valid after construction, without a call to
    // UpdateFiberExtendedElements.
    ExpectNear(fiber.basePoint + fiber.rootOffset, fiber.ShiftedPoint);
}

struct UpOffsetCase {
    Vector3 localNormal;
    Vector3 upOffset; // for a half width of 0.05
};

class DefaultUpOffset : public PeelFiberTest, public ::testing::WithParamInterface<UpOffsetCase> {};

TEST_P(DefaultUpOffset, LiesAcrossTheUpAxisOrTheForwardAxisForAVerticalNormal) {
    // With the root at the origin and unrotated, the case's local normal can be passed as the
    // hit's world normal unchanged.
    root->SetPositionAndRotation(Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    const PeelFiber fiber(Hit(Vector3(0.0f), GetParam().localNormal), *root, 0.05f, Vector3(0.0f),
                          0.002f);
    ExpectNear(GetParam().upOffset, fiber.upOffset);
    // The length must be the half width even when up and the normal are not perpendicular: for (0,
    // 1, -1) normalized, the cross product is only about 0.707 long.
    EXPECT_NEAR(engine::Magnitude(fiber.upOffset), 0.05f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(PeelFiber, DefaultUpOffset,
                         ::testing::Values(
                             // up × normal
                             UpOffsetCase{Vector3(0, 0, -1), Vector3(-0.05f, 0, 0)},
                             UpOffsetCase{Vector3(1, 0, 0), Vector3(0, 0, -0.05f)},
                             UpOffsetCase{engine::Normalized(Vector3(0, 1, -1)),
                                          Vector3(-0.05f, 0, 0)},
                             // forward × normal when the normal is parallel to up
                             UpOffsetCase{Vector3(0, 1, 0), Vector3(-0.05f, 0, 0)},
                             UpOffsetCase{Vector3(0, -1, 0), Vector3(0.05f, 0, 0)}));

TEST_F(PeelFiberTest, CornerPointsFollowTheCentreTheUpOffsetAndTheThickness) {
    PeelFiber fiber(Hit(Vector3(1, 2, 3)), *root, 0.05f, Vector3(0.0f), 0.002f);
    fiber.basePoint = Vector3(1, 0, 0);
    fiber.rootOffset = Vector3(0, 0, 0.5f);
    fiber.upOffset = Vector3(0, 0.1f, 0);
    fiber.normal = Vector3(0, 0, 1);
    // The corners derive from the four fields set above and are refreshed here. The upper front
    // corner is (1, 0, 0) + (0, 0, 0.5) + (0, 0.1, 0) + 0.002 along the normal, which gives (1,
    // 0.1, 0.502); the back corners subtract the thickness instead.
    fiber.UpdateFiberExtendedElements();
    ExpectNear(Vector3(1, 0, 0.5f), fiber.ShiftedPoint);
    ExpectNear(Vector3(1, 0.1f, 0.502f), fiber.UpPosFront);
    ExpectNear(Vector3(1, -0.1f, 0.502f), fiber.DownPosFront);
    ExpectNear(Vector3(1, 0.1f, 0.498f), fiber.UpPosBack);
    ExpectNear(Vector3(1, -0.1f, 0.498f), fiber.DownPosBack);

    fiber.UpdateUV(engine::Vector2(0.1f, 0.2f), engine::Vector2(0.3f, 0.4f));
    EXPECT_EQ(fiber.uv_U, engine::Vector2(0.1f, 0.2f));
    EXPECT_EQ(fiber.uv_D, engine::Vector2(0.3f, 0.4f));
}

} // namespace
