// The knife's look-up of the fruit under the finger, as the knife controller makes it every
// frame: a ray against the "EditableMesh" layer, and when the ray misses a sphere sweep along
// it (the brush then works as a tunnel). The target is the apple's baked collider mesh on its
// turntable, turned a little before every query as the fruit turns from frame to frame, so
// that each query also pays for bringing the collider to its new pose.
//
// Three tables of rays along the camera's view axis: head-on rays that hit the fruit, grazing
// rays that pass just outside its outline (the ray misses, the sweep touches: TUNNEL), and
// rays well clear of it (both miss). An item is one knife query.
#include "peeling/PeelableController.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

// The knife controller's query: its ray length and the radius of its fallback sweep.
constexpr float RAY_LENGTH = 100.0f;
constexpr float SWEEP_RADIUS = 0.1f;

constexpr float CAMERA_DISTANCE = 5.4f;  // the sandbox camera rig's distance from the fruit
constexpr float TURN_PER_QUERY = 2.0f;   // degrees: the apple's 120 degrees/s at 60 frames/s
constexpr int CHECKED_TURNS = 180;       // poses at which every ray is checked before timing

enum class RayKind { Hit, Tunnel, Miss };

const char* KindName(RayKind kind) {
    switch (kind) {
    case RayKind::Hit: return "ray hit";
    case RayKind::Tunnel: return "sweep hit";
    case RayKind::Miss: return "miss";
    }
    return "";
}

// What GetRayCastResult finds for one ray.
RayKind KnifeQuery(const engine::Ray& ray, std::uint32_t mask, engine::RaycastHit& hit) {
    if (engine::Physics::Raycast(ray, hit, RAY_LENGTH, mask)) return RayKind::Hit;
    if (engine::Physics::SphereCast(ray, SWEEP_RADIUS, hit, RAY_LENGTH, mask)) return RayKind::Tunnel;
    return RayKind::Miss;
}

// The farthest any point of the mesh lies from its turning axis (local Y). No triangle reaches
// farther out than its corners, so a ray that passes the axis farther away than this misses
// the mesh in every pose, and one that passes it `gap` farther stays `gap` clear of it.
float AxisReach(const engine::Mesh& mesh) {
    float reach = 0.0f;
    for (const Vector3& p : mesh.vertices()) reach = std::max(reach, std::hypot(p.x, p.z));
    return reach;
}

// Rays parallel to the view axis (+Z) from the camera's plane, passing the turning axis at the
// given sideways distances and heights.
std::vector<engine::Ray> RayTable(const std::vector<float>& sideways, const std::vector<float>& heights) {
    std::vector<engine::Ray> rays;
    for (const float y : heights)
        for (const float x : sideways) {
            rays.push_back({Vector3(x, y, -CAMERA_DISTANCE), engine::vec3::forward});
            if (x != 0.0f) rays.push_back({Vector3(-x, y, -CAMERA_DISTANCE), engine::vec3::forward});
        }
    return rays;
}

std::vector<engine::Ray> RaysOf(RayKind kind, float reach) {
    switch (kind) {
    case RayKind::Hit: // well inside the outline, around the middle of the fruit
        return RayTable({0.0f, 0.12f, 0.25f, 0.35f}, {-0.15f, 0.0f, 0.15f});
    case RayKind::Tunnel: // clear of the mesh, but less than the sweep's radius from the skin
        return RayTable({reach + 0.02f, reach + 0.04f}, {-0.05f, 0.0f, 0.05f});
    case RayKind::Miss: // more than the sweep's radius clear of the mesh
        return RayTable({reach + 0.25f, reach + 0.6f}, {-0.3f, 0.0f, 0.3f});
    }
    return {};
}

// The apple's collider as the sandbox holds it: turntable, fruit, collider object on the
// "EditableMesh" layer with the baked collider mesh.
class TurningApple {
public:
    bool Build(std::string& error) {
        engine::RegisterPhysicsTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        if (!engine::BuildSettings::LoadLayers(error)) return false;
        mesh = engine::Assets::Load<engine::Mesh>("meshes/apple.glb#collider", error);
        if (!mesh) return false;
        turntable = world.CreateGameObject("Turntable")->transform();
        engine::GameObject* apple = world.CreateGameObject("apple", turntable);
        engine::GameObject* collider = world.CreateGameObject("Mesh Collider", apple->transform());
        collider->SetLayer(engine::LayerMask::NameToLayer("EditableMesh"));
        collider->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
        return true;
    }
    ~TurningApple() {
        engine::Assets::Reset();
        engine::LayerMask::Reset();
    }

    void Turn() { turntable->Rotate(Vector3(0.0f, TURN_PER_QUERY, 0.0f)); }

    engine::World world;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Transform* turntable = nullptr;
};

// A table whose rays do not all find what the table is named for would measure something
// else: each ray is tried in many poses first, and a surprise ends the benchmark.
bool CheckRays(TurningApple& apple, const std::vector<engine::Ray>& rays, RayKind kind, std::string& error) {
    for (int turn = 0; turn < CHECKED_TURNS; ++turn, apple.Turn())
        for (const engine::Ray& ray : rays) {
            engine::RaycastHit hit;
            const RayKind found = KnifeQuery(ray, PeelableController::editableLayerMask(), hit);
            if (found == kind) continue;
            error = "a ray of the " + std::string(KindName(kind)) + " table gave a " + KindName(found) +
                    " (from x " + std::to_string(ray.origin.x) + ", y " + std::to_string(ray.origin.y) + ")";
            return false;
        }
    return true;
}

void KnifeRay(benchmark::State& state, RayKind kind) {
    TurningApple apple;
    std::string error;
    if (!apple.Build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<engine::Ray> rays = RaysOf(kind, AxisReach(*apple.mesh));
    if (!CheckRays(apple, rays, kind, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    std::size_t next = 0;
    for (auto _ : state) {
        apple.Turn();
        engine::RaycastHit hit;
        // The mask is looked up per query, as the knife does.
        const RayKind found = KnifeQuery(rays[next], PeelableController::editableLayerMask(), hit);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
        next = next + 1 == rays.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rays"] = double(rays.size());
    state.counters["collider triangles"] = double(apple.mesh->triangleCount());
}

} // namespace

BENCHMARK_CAPTURE(KnifeRay, Hit, RayKind::Hit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KnifeRay, Tunnel, RayKind::Tunnel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KnifeRay, Miss, RayKind::Miss)->Unit(benchmark::kMicrosecond);
