// Camera math: projection of known points worked out by hand, and the round trips between
// screen points, rays and world points for cameras in any pose.
#include "RenderTestSupport.h"

#include "engine/core/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rendertest;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Set(1000, 500); }
    void TearDown() override { Screen::Reset(); }

    World world;
};

// A camera at the origin looking along +Z with a 90 degree vertical field of view on a
// 1000 x 500 screen: at depth d the view spans y in [-d, d] and x in [-2d, 2d].
TEST_F(CameraTest, KnownPointsOfAnUnturnedCamera) {
    Camera* cam = MakeCamera(world, "cam", {0, 0, 0});
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 5}), {500, 250, 5}));
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({10, 5, 5}), {1000, 500, 5}));     // top-right corner
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({-2, -1, 1}), {0, 0, 1}));         // bottom-left corner
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({1, 0, 2}), {625, 250, 2}));       // a quarter of the half width
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0.0f) << "behind the camera";

    const Ray centre = cam->ScreenPointToRay({500, 250, 0});
    EXPECT_TRUE(Near(centre.origin, {0, 0, 0.5f}));
    EXPECT_TRUE(Near(centre.direction, {0, 0, 1}));
    const Ray corner = cam->ScreenPointToRay({1000, 500, 0});
    EXPECT_TRUE(Near(corner.direction, glm::normalize(Vector3(2, 1, 1))));
    EXPECT_TRUE(Near(corner.origin, {1, 0.5f, 0.5f})) << "on the near plane";
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint({0, 500, 3}), {-6, 3, 3}));
}

// The same camera moved and turned: yawed 90 degrees it looks along +X with its right along
// -Z; pitched 90 degrees down it looks along -Y with its up along +Z.
TEST_F(CameraTest, KnownPointsOfAMovedAndTurnedCamera) {
    Camera* cam = MakeCamera(world, "cam", {1, 2, 3});
    cam->fieldOfView = 90;
    cam->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({5, 2, 3}), {500, 250, 4}));
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({5, 2, -1}), {750, 250, 4})) << "to the camera's right";
    cam->transform()->SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({1, 0, 3}), {500, 250, 2}));
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({1, 0, 4}), {500, 375, 2})) << "up on screen is +Z";
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint({500, 250, 2.75f}), {1, -0.75f, 3}));
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    float fieldOfView;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraRoundTrip, ScreenPointsRaysAndWorldPointsAgree) {
    Camera* cam = MakeCamera(world, "cam", GetParam().position);
    cam->transform()->SetEulerAngles(GetParam().euler);
    cam->fieldOfView = GetParam().fieldOfView;
    for (const Vector3 screen : {Vector3(500, 250, 2.75f), Vector3(0, 0, 1), Vector3(999, 13, 40), Vector3(120, 480, 0.4f)}) {
        const Vector3 point = cam->ScreenToWorldPoint(screen);
        EXPECT_TRUE(Near(cam->WorldToScreenPoint(point), screen, 2e-3f * std::max(1.0f, screen.z)));
        // The ray through the screen point passes through that world point.
        const Ray ray = cam->ScreenPointToRay(screen);
        const Vector3 closest = ray.GetPoint(glm::dot(point - ray.origin, ray.direction));
        EXPECT_TRUE(Near(closest, point, 1e-3f * std::max(1.0f, screen.z)));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, 60}, Pose{{0, 1.2f, -3.2f}, {14, 0, 0}, 40},
                                           Pose{{-4, 2, 7}, {-30, 135, 20}, 75}, Pose{{0.5f, -1, 0}, {80, -60, 0}, 25}));

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirstDrawn) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* late = MakeCamera(world, "late");
    late->depth = 5;
    Camera* early = MakeCamera(world, "early");
    early->depth = -5;
    EXPECT_EQ(Camera::main(), early);
    late->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), late);
    late->SetEnabled(false);
    EXPECT_EQ(Camera::main(), early);
    early->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
