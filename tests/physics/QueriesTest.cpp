// Ray casts and sphere sweeps: where they hit rotated, scaled and moved colliders, what they
// report, and which colliders they see.
#include "PhysicsTestSupport.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"

#include <cmath>
#include <vector>

using namespace physicstest;

namespace {

constexpr float EPS = 1e-4f;

class Queries : public PhysicsTest {
protected:
    // The square [-1, 1]^2 turned 90 degrees about Y (its front now faces -X) and scaled by
    // (2, 3, 1) under a parent at (10, 0, 0). Local (x, y) lands at world (10, 3y, -2x), so
    // the square covers y in [-3, 3] and z in [-2, 2] of the plane x = 10.
    MeshCollider* MakeTurnedQuad() {
        GameObject* pivot = Make("pivot", {10, 0, 0});
        pivot->transform()->SetRotation(AngleAxis(90, vec3::up));
        GameObject* quad = Make("quad", {10, 0, 0}, pivot->transform());
        quad->transform()->SetLocalScale({2, 3, 1});
        return AddMesh(quad, MakeQuad());
    }
};

struct MeshHitCase {
    const char* name;
    Vector3 origin;
    float radius; // 0: a ray
    float distance;
    Vector3 point;
    Vector3 normal;
    int triangle;
    Vector2 uv;
};

TEST_F(Queries, RaysAndSweepsHitATurnedScaledMeshWhereItIs) {
    MeshCollider* quad = MakeTurnedQuad();
    const std::vector<MeshHitCase> cases = {
        // (10, 1.5, 1) is local (-0.5, 0.5): above the diagonal, triangle 0.
        {"ray", {0, 1.5f, 1}, 0.0f, 10.0f, {10, 1.5f, 1}, {-1, 0, 0}, 0, {0.25f, 0.75f}},
        {"ray, lower half",
         {0, -1.5f, -1},
         0.0f,
         10.0f,
         {10, -1.5f, -1},
         {-1, 0, 0},
         1,
         {0.75f, 0.25f}},
        {"sweep onto the face",
         {0, 1.5f, 1},
         0.5f,
         9.5f,
         {10, 1.5f, 1},
         {-1, 0, 0},
         0,
         {0.25f, 0.75f}},
        // Passing 0.3 above the top edge (y = 3): touches it when 0.3^2 + dx^2 = 0.5^2.
        {"sweep grazing the edge",
         {0, 3.3f, 0},
         0.5f,
         9.6f,
         {10, 3, 0},
         {-0.8f, 0.6f, 0},
         0,
         {0.5f, 1.0f}},
    };
    for (const MeshHitCase& c : cases) {
        const Ray ray{c.origin, vec3::right};
        RaycastHit hit;
        const bool found =
            c.radius > 0 ? Physics::SphereCast(ray, c.radius, hit) : Physics::Raycast(ray, hit);
        ASSERT_TRUE(found) << c.name;
        EXPECT_NEAR(c.distance, hit.distance, EPS) << c.name;
        ExpectVectorNear(c.point, hit.point, EPS, c.name);
        ExpectVectorNear(c.normal, hit.normal, EPS, c.name);
        EXPECT_EQ(c.triangle, hit.triangleIndex) << c.name;
        EXPECT_NEAR(c.uv.x, hit.textureCoord.x, EPS) << c.name;
        EXPECT_NEAR(c.uv.y, hit.textureCoord.y, EPS) << c.name;
        EXPECT_EQ(quad, hit.collider) << c.name;
        EXPECT_EQ(quad->transform(), hit.transform) << c.name;
        EXPECT_EQ(nullptr, hit.rigidbody) << c.name;
    }
}

TEST_F(Queries, MeshesAreOneSided) {
    MakeTurnedQuad();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{20, 1.5f, 1}, vec3::left}, hit));
    EXPECT_FALSE(Physics::SphereCast({{20, 1.5f, 1}, vec3::left}, 0.5f, hit));
}

TEST_F(Queries, NormalsOfNonUniformlyScaledMeshesFollowTheScale) {
    // The triangle (0,-1,0), (0,1,0), (1,0,-1) lies in the plane x + z = 0. Stretched by 2
    // along x it lies in x + 2z = 0, whose front normal is -(1, 0, 2) / sqrt(5).
    auto mesh = std::make_shared<Mesh>("slant");
    mesh->SetVertices({{0, -1, 0}, {0, 1, 0}, {1, 0, -1}});
    mesh->SetTriangles({0, 1, 2});
    GameObject* go = Make("slant", Vector3(0));
    go->transform()->SetLocalScale({2, 1, 1});
    AddMesh(go, mesh);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0.5f, 0, -5}, vec3::forward}, hit));
    EXPECT_NEAR(4.75f, hit.distance, EPS); // meets x + 2z = 0 at z = -0.25
    const float s = 1.0f / std::sqrt(5.0f);
    ExpectVectorNear({-s, 0, -2 * s}, hit.normal, EPS);
}

TEST_F(Queries, PrimitiveHitsAreExact) {
    SphereCollider* ball = Make("ball", {0, 0, 10})->AddComponent<SphereCollider>();
    ball->SetRadius(1.0f);
    for (float y : {0.0f, 0.3f, 0.7f, 0.95f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({{0, y, 0}, vec3::forward}, hit)) << y;
        const float depth = std::sqrt(1.0f - y * y);
        EXPECT_NEAR(10.0f - depth, hit.distance, 1e-5f) << y;
        ExpectVectorNear({0, y, -depth}, hit.normal, 1e-5f);
    }
    // Under a scale of (1, 3, 1) the sphere's radius grows by the largest factor.
    ball->transform()->SetLocalScale({1, 3, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, vec3::forward}, hit));
    EXPECT_NEAR(7.0f, hit.distance, 1e-5f);
}

TEST_F(Queries, SphereSweepsAgreeWithBulletsOwnSweep) {
    // An ellipsoid of about 2000 triangles, turned and scaled, swept at from every side, head
    // on and grazing, with several radii.
    GameObject* go = Make("fruit", {1, 2, 3});
    go->transform()->SetRotation(Euler(20, 30, 40));
    go->transform()->SetLocalScale({1.5f, 1.0f, 0.8f});
    AddMesh(go, MakeUvSphere(32, 32, 1.0f));

    struct Sweep {
        Vector3 origin;
        Vector3 target;
        float radius;
    };
    std::vector<Sweep> sweeps;
    const Vector3 center(1, 2, 3);
    for (int k = 0; k < 6; ++k) {
        const Vector3 from =
            center +
            Normalized(Vector3(std::cos(k * 1.1f), std::sin(k * 0.7f), std::cos(k * 2.3f))) * 6.0f;
        sweeps.push_back({from, center, 0.1f});                        // head on
        sweeps.push_back({from, center + Vector3(0, 1.05f, 0), 0.2f}); // grazing the top
        sweeps.push_back({from, center + Vector3(1.6f, 0, 0), 0.3f});  // grazing the side
    }
    int hits = 0;
    for (const Sweep& s : sweeps) {
        const Ray ray{s.origin, Normalized(s.target - s.origin)};
        RaycastHit exact, bullet;
        scene().SetMeshSweepMethod(MeshSweepMethod::Exact);
        const bool exactHit = Physics::SphereCast(ray, s.radius, exact);
        scene().SetMeshSweepMethod(MeshSweepMethod::Bullet);
        const bool bulletHit = Physics::SphereCast(ray, s.radius, bullet);
        ASSERT_EQ(bulletHit, exactHit)
            << "from " << s.origin.x << " " << s.origin.y << " " << s.origin.z;
        if (!exactHit) continue;
        ++hits;
        EXPECT_NEAR(bullet.distance, exact.distance, 2e-3f);
        // Bullet's contact point wanders on grazing hits (it is up to 1e-3 off the swept
        // sphere); the exact one lies on the sphere at the reported distance.
        ExpectVectorNear(bullet.point, exact.point, 3e-2f);
        EXPECT_NEAR(s.radius, Distance(ray.GetPoint(exact.distance), exact.point), 1e-4f);
        EXPECT_GT(Dot(bullet.normal, exact.normal), 0.99f);
    }
    EXPECT_GE(hits, 12); // the table is not all misses
}

class LayerQueries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        std::array<std::string, LayerMask::LAYER_COUNT> names;
        names[0] = "Default";
        names[2] = "Ignore Raycast";
        names[8] = "EditableMesh";
        LayerMask::SetNames(names);
        // Boxes of size 1 along +Z: layer 2 at 5, Default at 10, EditableMesh at 15.
        MakeBox("ignored", {0, 0, 5})->gameObject()->SetLayer(2);
        MakeBox("default", {0, 0, 10});
        MakeBox("editable", {0, 0, 15})->gameObject()->SetLayer(8);
    }
    const Ray ray{Vector3(0), vec3::forward};
};

TEST_F(LayerQueries, MasksExcludeOtherLayers) {
    struct Case {
        std::uint32_t mask;
        const char* hit; // nullptr: nothing
    };
    const std::vector<Case> cases = {
        {Physics::ALL_LAYERS, "ignored"},
        {Physics::DEFAULT_RAYCAST_LAYERS, "default"},
        {LayerMask::GetMask({"EditableMesh"}), "editable"},
        {LayerMask::GetMask({"Ignore Raycast", "EditableMesh"}), "ignored"},
        {1u << 9, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit rayHit, sweepHit;
        const bool rayFound = Physics::Raycast(ray, rayHit, 100.0f, c.mask);
        const bool sweepFound = Physics::SphereCast(ray, 0.25f, sweepHit, 100.0f, c.mask);
        ASSERT_EQ(c.hit != nullptr, rayFound) << c.mask;
        ASSERT_EQ(c.hit != nullptr, sweepFound) << c.mask;
        if (!c.hit) continue;
        EXPECT_EQ(c.hit, rayHit.collider->name()) << c.mask;
        EXPECT_EQ(c.hit, sweepHit.collider->name()) << c.mask;
    }
}

TEST_F(LayerQueries, LayerChangesCountAtOnce) {
    GameObject* editable = GameObject::Find("editable");
    editable->SetLayer(0);
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, LayerMask::GetMask({"EditableMesh"})));
    GameObject::Find("ignored")->SetLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, LayerMask::GetMask({"EditableMesh"})));
    EXPECT_EQ("ignored", hit.collider->name());
}

TEST_F(LayerQueries, TriggersAreSkippedUnlessAsked) {
    MakeBox("trigger", {0, 0, 2})->SetTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Physics::ALL_LAYERS));
    EXPECT_EQ("ignored", hit.collider->name());
    ASSERT_TRUE(
        Physics::Raycast(ray, hit, 100.0f, Physics::ALL_LAYERS, QueryTriggerInteraction::Collide));
    EXPECT_EQ("trigger", hit.collider->name());
    ASSERT_TRUE(Physics::SphereCast(ray, 0.1f, hit, 100.0f, Physics::ALL_LAYERS,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ("trigger", hit.collider->name());
}

TEST_F(Queries, MaxDistanceLimitsTheSearch) {
    MakeBox("box", {0, 0, 10});
    const Ray ray{Vector3(0), vec3::forward};
    EXPECT_FALSE(Physics::Raycast(ray, 9.4f));
    EXPECT_TRUE(Physics::Raycast(ray, 9.6f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(ray, 0.5f, hit, 8.9f));
    ASSERT_TRUE(Physics::SphereCast(ray, 0.5f, hit, 9.1f));
    EXPECT_NEAR(9.0f, hit.distance, 1e-3f);
}

TEST_F(Queries, MovedObjectsAreHitWhereTheyAreNowWithinTheFrame) {
    BoxCollider* box = MakeBox("box", {0, 0, 10});
    const Ray ray{Vector3(0), vec3::forward};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(9.5f, hit.distance, EPS);

    box->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(19.5f, hit.distance, EPS);
    box->transform()->SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(18.0f, hit.distance, EPS);
}

TEST_F(Queries, ChildrenOfATurningParentAreHitWhereTheParentPutsThem) {
    // A square 5 ahead of a pivot at the origin, facing it; turning the pivot a quarter turn
    // about Y carries the square to +X, and scaling the pivot doubles its distance.
    GameObject* pivot = Make("pivot", Vector3(0));
    GameObject* quad = Make("quad", {0, 0, 5}, pivot->transform());
    AddMesh(quad, MakeQuad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({Vector3(0), vec3::forward}, hit));
    EXPECT_NEAR(5.0f, hit.distance, EPS);

    pivot->transform()->SetRotation(AngleAxis(90, vec3::up));
    EXPECT_FALSE(Physics::Raycast({Vector3(0), vec3::forward}));
    ASSERT_TRUE(Physics::Raycast({Vector3(0), vec3::right}, hit));
    EXPECT_NEAR(5.0f, hit.distance, EPS);
    ExpectVectorNear(vec3::left, hit.normal, EPS);

    pivot->transform()->SetLocalScale(Vector3(2));
    ASSERT_TRUE(Physics::Raycast({Vector3(0), vec3::right}, hit));
    EXPECT_NEAR(10.0f, hit.distance, EPS);
}

TEST_F(Queries, DisabledCollidersAreNotHit) {
    BoxCollider* box = MakeBox("box", {0, 0, 10});
    const Ray ray{Vector3(0), vec3::forward};
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->gameObject()->SetActive(true);
    DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(Queries, MeshCollidersReadTheirMeshWhenItIsSet) {
    auto mesh = MakeQuad();
    MeshCollider* collider = AddMesh(Make("quad", {0, 0, 5}), mesh);
    const Ray ray{Vector3(0), vec3::forward};
    auto moved = mesh->vertices();
    for (Vector3& v : moved)
        v.z += 1.0f;
    mesh->SetVertices(moved);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(5.0f, hit.distance, EPS) << "an edit alone is not seen";
    collider->SetSharedMesh(mesh);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(6.0f, hit.distance, EPS);
}

TEST_F(Queries, BoundsEncloseTheWorldShape) {
    BoxCollider* box = MakeBox("box", {1, 2, 3}, {2, 4, 6});
    box->transform()->SetRotation(AngleAxis(90, vec3::up)); // x and z extents swap
    const Bounds b = box->bounds();
    ExpectVectorNear({1, 2, 3}, b.center, EPS);
    ExpectVectorNear({3, 2, 1}, b.extents, EPS);
    box->SetEnabled(false);
    ExpectVectorNear(Vector3(0), box->bounds().extents, 0.0f);
}

} // namespace
