// The exact shape tests behind the queries, against values worked out by hand.
#include "engine/physics/QueryMath.h"

#include "engine/math/Rotation.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Feeds literal rays, spheres, boxes and points to the query functions and compares the results
// within an absolute tolerance per component. The sweep runs from a table of cases on one shared
// triangle, which the barycentric test uses too; the other tests call their function directly.
// Both hits and misses are covered, and the outputs of a call are read only after it has returned
// true.
constexpr float EPS = 1e-5f;

void ExpectNear(const Vector3& expected, const Vector3& actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, EPS) << what;
    EXPECT_NEAR(expected.y, actual.y, EPS) << what;
    EXPECT_NEAR(expected.z, actual.z, EPS) << what;
}

// The triangle (0,0,0), (0,2,0), (2,0,0) in the plane z = 0, facing -Z.
const Vector3 A(0, 0, 0), B(0, 2, 0), C(2, 0, 0);

// For a miss, `distance`, `point` and `normal` are placeholders that are never compared.
struct SweepCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 point;
    Vector3 normal;
};

// In the edge case z = -0.4 at contact, so the distance is 5 - 0.4 = 4.6 and the normal is (-0.3,
// 0, -0.4) / 0.5. In the corner case 0.09 + 0.16 already uses up 0.5^2, so contact comes at z = 0,
// after 5. A sphere that starts out overlapping, or comes from the back, counts as a miss.
TEST(SweepSphereTriangle, MeetsFaceEdgesAndCornersFirst) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<SweepCase> cases = {
        {"face", {0.5f, 0.5f, -5}, {0, 0, 1}, inf, true, 4.5f, {0.5f, 0.5f, 0}, {0, 0, -1}},
        // Centre passes 0.3 beside the edge x = 0: touches it when 0.3^2 + z^2 = 0.5^2.
        {"edge", {-0.3f, 1, -5}, {0, 0, 1}, inf, true, 4.6f, {0, 1, 0}, {-0.6f, 0, -0.8f}},
        // Beside both edges at the corner A: touches A when 0.3^2 + 0.4^2 + z^2 = 0.5^2.
        {"corner", {-0.3f, -0.4f, -5}, {0, 0, 1}, inf, true, 5.0f, {0, 0, 0}, {-0.6f, -0.8f, 0}},
        // Slanted: the plane is reached after 4.5 / 0.8 = 5.625, at y = -3 + 0.6 * 5.625.
        {"slanted",
         {0.5f, -3, -5},
         {0, 0.6f, 0.8f},
         inf,
         true,
         5.625f,
         {0.5f, 0.375f, 0},
         {0, 0, -1}},
        {"passes beside", {-0.6f, 1, -5}, {0, 0, 1}, inf, false, 0, {}, {}},
        {"from behind", {0.5f, 0.5f, 5}, {0, 0, -1}, inf, false, 0, {}, {}},
        {"overlapping at the start", {0.5f, 0.5f, -0.3f}, {0, 0, 1}, inf, false, 0, {}, {}},
        {"too short", {0.5f, 0.5f, -5}, {0, 0, 1}, 4.0f, false, 0, {}, {}},
    };
    for (const SweepCase& c : cases) {
        ShapeHit hit;
        const bool found =
            SweepSphereTriangle({c.origin, c.direction}, 0.5f, c.maxDistance, A, B, C, hit);
        // A wrong hit flag ends the whole test here, so the checks below never read a result that
        // was not expected.
        ASSERT_EQ(c.hits, found) << c.name;
        if (!found) continue;
        EXPECT_NEAR(c.distance, hit.distance, EPS) << c.name;
        ExpectNear(c.point, hit.point, c.name);
        ExpectNear(c.normal, hit.normal, c.name);
    }
}

TEST(RaySphere, HitsTheNearSideOnly) {
    ShapeHit hit;
    ASSERT_TRUE(RaySphere({{0, 0.6f, -5}, {0, 0, 1}}, Vector3(0), 1.0f, 100.0f, hit));
    EXPECT_NEAR(4.2f, hit.distance, EPS); // the surface at z = -sqrt(1 - 0.36)
    ExpectNear({0, 0.6f, -0.8f}, hit.normal, "normal");
    // The far surface lies 0.5 ahead, yet leaving the sphere is not a hit.
    EXPECT_FALSE(RaySphere({{0, 0, 0.5f}, {0, 0, 1}}, Vector3(0), 1.0f, 100.0f, hit))
        << "from inside";
    EXPECT_FALSE(RaySphere({{0, 0, 5}, {0, 0, 1}}, Vector3(0), 1.0f, 100.0f, hit)) << "behind";
    // The near surface is 4 away, just past the limit of 3.9.
    EXPECT_FALSE(RaySphere({{0, 0, -5}, {0, 0, 1}}, Vector3(0), 1.0f, 3.9f, hit)) << "beyond reach";
}

TEST(RayBox, HitsTheTurnedFaces) {
    // Half extents (1, 2, 3) turned 90 degrees about Y: local +X points along world -Z, so the
    // box reaches 1 along world z and 3 along world x.
    const Quaternion turn = AngleAxis(90, vec3::up);
    const Vector3 half(1, 2, 3);
    ShapeHit hit;
    // The distances tell whether the turn is applied: 10 - 1 = 9 here and 10 - 3 = 7 along x,
    // which would swap without it.
    ASSERT_TRUE(RayBox({{0, 0, -10}, {0, 0, 1}}, Vector3(0), turn, half, 100.0f, hit));
    EXPECT_NEAR(9.0f, hit.distance, EPS);
    ExpectNear({0, 0, -1}, hit.normal, "z face");
    ASSERT_TRUE(RayBox({{-10, 1.5f, 0}, {1, 0, 0}}, Vector3(0), turn, half, 100.0f, hit));
    EXPECT_NEAR(7.0f, hit.distance, EPS);
    ExpectNear({-1, 0, 0}, hit.normal, "x face");
    EXPECT_FALSE(RayBox({{-10, 2.5f, 0}, {1, 0, 0}}, Vector3(0), turn, half, 100.0f, hit))
        << "above";
    EXPECT_FALSE(RayBox({{0, 0, 0}, {1, 0, 0}}, Vector3(0), turn, half, 100.0f, hit))
        << "from inside";
}

TEST(Barycentric, WeighsTheCornersAndClampsOutsidePoints) {
    const Vector3 inside = Barycentric({0.5f, 0.5f, 0.3f}, A, B, C); // off the plane: projected
    // Weights come in the order A, B, C: B gets y / 2, C gets x / 2 and A the rest.
    ExpectNear({0.5f, 0.25f, 0.25f}, inside, "inside");
    ExpectNear({1, 0, 0}, Barycentric({-1, -1, 0}, A, B, C), "beyond corner A");
    // The nearest point of the triangle is (1, 1, 0), the middle of BC, so A gets nothing.
    ExpectNear({0, 0.5f, 0.5f}, Barycentric({2, 2, 0}, A, B, C), "beyond the long edge");
}

TEST(RayBoxSpan, GivesTheSpanInsideTheBox) {
    float enter = 0, exit = 0;
    ASSERT_TRUE(RayBoxSpan({{-5, 0, 0}, {1, 0, 0}}, Vector3(-1), Vector3(1), enter, exit));
    EXPECT_FLOAT_EQ(4.0f, enter);
    EXPECT_FLOAT_EQ(6.0f, exit);
    // From inside, the span starts behind the origin, at -1, where RayBox would report a miss.
    ASSERT_TRUE(RayBoxSpan({{0, 0, 0}, {1, 0, 0}}, Vector3(-1), Vector3(1), enter, exit));
    EXPECT_FLOAT_EQ(-1.0f, enter);
    EXPECT_FALSE(RayBoxSpan({{5, 0, 0}, {1, 0, 0}}, Vector3(-1), Vector3(1), enter, exit))
        << "behind";
    // The ray never crosses the y planes, so y = 2 lying outside [-1, 1] has to decide the miss.
    EXPECT_FALSE(RayBoxSpan({{-5, 2, 0}, {1, 0, 0}}, Vector3(-1), Vector3(1), enter, exit))
        << "parallel, outside";
}

} // namespace
