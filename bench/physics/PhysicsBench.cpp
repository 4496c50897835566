// Ray casts and sphere sweeps per second against a 20,000-triangle mesh collider (the size of
// a peelable fruit's collider), head on and grazing its outline, with the exact mesh sweep and
// with Bullet's own convex sweep for comparison; and Bullet's sweep on its own, against the
// unscaled tree where it takes its fastest path. Items per second are queries per second.
#include "engine/core/World.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/physics/TestMeshes.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int RAY_COUNT = 256;
constexpr float SWEEP_RADIUS = 0.05f;

enum Aim { DIRECT, GRAZING };

// Rays from 5 units away in evenly spread directions (a spiral over the sphere of directions),
// at the origin, or passing `offset` beside it.
std::vector<Ray> SpreadRays(float offset) {
    std::vector<Ray> rays;
    for (int i = 0; i < RAY_COUNT; ++i) {
        const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(RAY_COUNT);
        const float ring = std::sqrt(1.0f - y * y);
        const float phi = 2.39996323f * float(i);
        const Vector3 toward(ring * std::cos(phi), y, ring * std::sin(phi));
        const Vector3 aside =
            Normalized(Cross(toward, std::abs(y) < 0.9f ? vec3::up : vec3::right));
        rays.push_back({toward * -5.0f + aside * offset, toward});
    }
    return rays;
}

// A world with a unit sphere mesh of 100 x 101 bands (20,000 triangles) at the origin.
class Target {
public:
    explicit Target(MeshSweepMethod method) {
        GameObject* go = GameObject::Create("fruit");
        go->AddComponent<MeshCollider>()->SetSharedMesh(physicstest::MakeUvSphere(100, 101, 1.0f));
        world_.GetService<PhysicsScene>().SetMeshSweepMethod(method);
    }

private:
    World world_;
};

float OffsetFor(Aim aim, float radius) {
    // Grazing: the ray passes just outside the outline, so a ray misses and a sweep of the
    // given radius only clips the edge (the knife's fallback); for rays, just inside.
    return aim == DIRECT ? 0.0f : (radius > 0.0f ? 1.0f + radius * 0.5f : 0.98f);
}

void BM_Raycast(benchmark::State& state) {
    const Target target(MeshSweepMethod::Exact);
    const auto rays = SpreadRays(OffsetFor(Aim(state.range(0)), 0.0f));
    int hits = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(rays[i++ % rays.size()], hit, 100.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->ArgName("grazing")->Arg(DIRECT)->Arg(GRAZING);

void BM_SphereCast(benchmark::State& state) {
    const Target target(MeshSweepMethod(state.range(1)));
    const auto rays = SpreadRays(OffsetFor(Aim(state.range(0)), SWEEP_RADIUS));
    int hits = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::SphereCast(rays[i++ % rays.size()], SWEEP_RADIUS, hit, 100.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereCast)
    ->ArgNames({"grazing", "bullet"})
    ->Args({DIRECT, int(MeshSweepMethod::Exact)})
    ->Args({GRAZING, int(MeshSweepMethod::Exact)})
    ->Args({DIRECT, int(MeshSweepMethod::Bullet)})
    ->Args({GRAZING, int(MeshSweepMethod::Bullet)})
    ->Unit(benchmark::kMicrosecond);

// Bullet alone: a collision world holding the same mesh as a plain (unscaled) triangle tree,
// swept by convexSweepTest, which then casts the sphere's box through the tree.
void BM_BulletOnlySphereSweep(benchmark::State& state) {
    const auto mesh = physicstest::MakeUvSphere(100, 101, 1.0f);
    std::vector<btVector3> positions;
    for (const Vector3& v : mesh->vertices())
        positions.emplace_back(v.x, v.y, v.z);
    std::vector<int> indices(mesh->GetTriangles().begin(), mesh->GetTriangles().end());
    btTriangleIndexVertexArray arrays(int(indices.size() / 3), indices.data(), 3 * int(sizeof(int)),
                                      int(positions.size()), positions[0].m_floats,
                                      int(sizeof(btVector3)));
    btBvhTriangleMeshShape tree(&arrays, true);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld(&dispatcher, &broadphase, &configuration);
    btCollisionObject object;
    object.setCollisionShape(&tree);
    collisionWorld.addCollisionObject(&object);

    const auto rays = SpreadRays(OffsetFor(Aim(state.range(0)), SWEEP_RADIUS));
    btSphereShape sphere(SWEEP_RADIUS);
    int hits = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vector3 end = ray.GetPoint(7.0f); // through and past the sphere
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        collisionWorld.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                       btTransform(btQuaternion::getIdentity(), to), result);
        hits += result.hasHit() ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_BulletOnlySphereSweep)
    ->ArgName("grazing")
    ->Arg(DIRECT)
    ->Arg(GRAZING)
    ->Unit(benchmark::kMicrosecond);

} // namespace
