// The plane ray cast helper.
#include "engine/physics/Plane.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Plane, RaycastGivesTheDistanceAlongTheRay) {
    // The coin plane: through a plate at z = 4, facing world back.
    const Plane plane({0, 0, -1}, Vector3(1, 2, 4));
    EXPECT_FLOAT_EQ(4.0f, plane.distance);
    float enter = 0.0f;
    ASSERT_TRUE(plane.Raycast({{0, 0, -6}, {0, 0.6f, 0.8f}}, enter));
    EXPECT_FLOAT_EQ(12.5f, enter); // 10 units of z at 0.8 per unit of ray
    EXPECT_FLOAT_EQ(-3.0f, plane.GetDistanceToPoint({0, 0, 7}));
}

TEST(Plane, RaysAwayFromOrAlongThePlaneMissIt) {
    const Plane plane(Vector3(0, 1, 0), 0.0f);
    float enter = 1.0f;
    EXPECT_FALSE(plane.Raycast({{0, 2, 0}, {1, 0, 0}}, enter));
    EXPECT_FLOAT_EQ(0.0f, enter);
    EXPECT_FALSE(plane.Raycast({{0, 2, 0}, {0, 1, 0}}, enter));
    EXPECT_FLOAT_EQ(-2.0f, enter); // behind the origin
    EXPECT_TRUE(plane.Raycast({{0, -2, 0}, {0, 1, 0}}, enter)) << "either side of the plane";
    EXPECT_FLOAT_EQ(2.0f, enter);
}

} // namespace
