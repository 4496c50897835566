// The heaviest kitchen frame against a peel frame, on the main thread: the whole frame (update,
// routines, tweens, physics, the renderer's culling, sorting and interface lists) with a
// backend that draws nothing, so that the figures are the game's own work and not the GPU's.
//
// - Kitchen: the turning plate holding the landed slices of two zones (20 and 19 slots), and
//   100 coins of the burst circling in flight (their progression stops short of landing, so
//   the burst stays in the air however long the benchmark runs).
// - Peel: the benchmark fruit (about 21,000 skin vertices) with one knife update per frame down
//   the spiral stroke; strip rebuilds are held off (they run on the worker thread and are
//   measured by the StripRebuild benchmarks).
// Both scenes carry the same camera, light and level interface (badge, coin counter, prompt,
// decoration queue and bar with its markers).
#include "bench/peeling/BenchFruit.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "kitchen/Coin.h"
#include "kitchen/KitchenTypes.h"
#include "kitchen/Plate.h"
#include "kitchen/PlateZone.h"
#include "kitchen/Sliceable.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr double FRAME = 1.0 / 60.0;

std::shared_ptr<engine::Mesh> Sphere(float radius, int longitude, int latitude) {
    engine::SphereShape shape;
    shape.radius = radius;
    shape.longitudeSegments = longitude;
    shape.latitudeSegments = latitude;
    return engine::MakeSphereMesh(shape);
}

// A drawn object: a mesh with one material, flattened to `scale`.
engine::GameObject* Model(const std::string& name, const std::shared_ptr<engine::Mesh>& mesh,
                          const std::shared_ptr<engine::Material>& material, const Vector3& scale,
                          engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    object->transform()->SetLocalScale(scale);
    return object;
}

template <class T>
T* Element(const std::string& name, engine::Transform* parent, const Vector2& position,
           const Vector2& size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object->AddComponent<T>();
}

// Camera, key light with shadows, and the level interface of a 1080 x 1920 screen.
void Stage() {
    engine::Screen::Set(1080, 1920);
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0.0f, 3.0f, -4.0f});
    camera->transform()->LookAt(Vector3(0.0f));
    camera->AddComponent<engine::Camera>();
    engine::GameObject* light = engine::GameObject::Create("Light");
    light->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    light->AddComponent<engine::Light>();

    engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    engine::Transform* canvas = canvasObject->transform();
    auto* badge = Element<engine::Image>("Badge", canvas, {-380.0f, 860.0f}, {220.0f, 120.0f});
    Element<engine::Text>("Level Serial", badge->transform(), {0.0f, 0.0f}, {200.0f, 100.0f})
        ->text = "01";
    auto* coin = Element<engine::Image>("Coin Icon", canvas, {300.0f, 860.0f}, {100.0f, 100.0f});
    Element<engine::Image>("Shimmer", coin->transform(), {0.0f, 0.0f}, {40.0f, 100.0f});
    Element<engine::Text>("Coins", canvas, {430.0f, 860.0f}, {220.0f, 100.0f})->text = "12345";
    Element<engine::Text>("Tutorial", canvas, {0.0f, -600.0f}, {900.0f, 120.0f})->text =
        "TOUCH SCREEN TO INTERACT";
    auto* holder = Element<engine::Image>("Bar Holder", canvas, {0.0f, 700.0f}, {640.0f, 60.0f});
    auto* bar = Element<engine::Image>("Bar", holder->transform(), {0.0f, 0.0f}, {600.0f, 40.0f});
    bar->imageType = engine::ImageType::Filled;
    bar->fillAmount = 0.6f;
    for (int i = 0; i < 3; ++i) {
        auto* marker =
            Element<engine::Image>(fmt::format("Marker {}", i), bar->transform(),
                                   {-300.0f + 200.0f * float(i + 1), 0.0f}, {60.0f, 60.0f});
        Element<engine::Image>("Marker Icon", marker->transform(), {0.0f, 0.0f}, {48.0f, 48.0f});
        Element<engine::Image>(fmt::format("Queue {}", i), canvas,
                               {-400.0f + 110.0f * float(i), 560.0f}, {100.0f, 100.0f});
    }
}

// Draws nothing, but unlike the render system's own null backend it is not skipped: the
// renderer does all its work for every frame.
struct Drawless {
    explicit Drawless(engine::World& world) : system(world.GetService<engine::RenderSystem>()) {
        system.SetBackend(&backend);
    }
    ~Drawless() { system.SetBackend(nullptr); }
    engine::RenderSystem& system;
    engine::NullBackend backend;
};

// -- Kitchen ---------------------------------------------------------------------------------

struct KitchenScene {
    KitchenScene() {
        engine::Log::SetConsoleEnabled(false);
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        RegisterKitchenTypes();
        Stage();
        auto material = std::make_shared<engine::Material>();
        // The plate's model is a child: the slots and slices below the plate stay unscaled.
        engine::GameObject* plateObject = engine::GameObject::Create("Plate");
        Model("Plate Model", Sphere(1.0f, 48, 24), material, {1.4f, 0.05f, 1.4f},
              plateObject->transform());
        plate = plateObject->AddComponent<Plate>();
        plate->angularSpeed = 60.0f;
        const auto slice = Sphere(0.1f, 16, 8);
        for (float radius : {1.0f, 0.95f})
            AddLandedZone(radius, slice, material);

        engine::GameObject* coin = world.CreateDormant("Coin", engine::World::ASSET_SCENE);
        coin->AddComponent<engine::MeshFilter>()->SetSharedMesh(Sphere(0.06f, 16, 8));
        coin->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* flight = coin->AddComponent<Coin>();
        flight->flyDuration = 1.0f;
        flight->flightProgressionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.9f);
        plate->coin_Prefab = coin;
        plate->Rotate();
        plate->StartRoutine(plate->GenerateCoins());
        for (int i = 0; i < 90; ++i)
            world.Step(FRAME); // the ten waves are out
    }
    ~KitchenScene() { engine::Log::SetConsoleEnabled(true); }

    // A ring zone laid out under the plate with a landed slice on every slot.
    void AddLandedZone(float radius, const std::shared_ptr<engine::Mesh>& slice,
                       const std::shared_ptr<engine::Material>& material) {
        engine::GameObject* produce = engine::GameObject::Create("Produce");
        auto* sliceable = produce->AddComponent<Sliceable>();
        sliceable->sliceRadius = 0.3f;
        engine::GameObject* zoneObject = engine::GameObject::Create("Zone", plate->transform());
        auto* zone = zoneObject->AddComponent<PlateZone>();
        zone->zoneRadius = radius;
        zone->levelHeight = 0.05f;
        zone->sliceable = sliceable;
        zone->Init();
        for (const PlateZone::Point& slot : zone->points()) {
            engine::GameObject* s =
                Model("Slice", slice, material, {1.0f, 0.2f, 1.0f}, slot.point());
            s->transform()->SetLocalPosition({0.0f, 0.02f, 0.0f});
        }
        plate->plateZones.emplace_back(zone);
        slices += zone->numberOfSlices();
    }

    engine::World world;
    Drawless drawless{world};
    Plate* plate = nullptr;
    int slices = 0;
};

void KitchenFrame_PlateSlicesAndCoinBurst(benchmark::State& state) {
    KitchenScene scene;
    for (auto _ : state)
        scene.world.Step(FRAME);
    int coins = 0;
    for (engine::GameObject* o : scene.world.LiveObjects())
        if (o->GetComponent<Coin>()) ++coins;
    state.counters["coins"] = coins;
    state.counters["slices"] = scene.slices;
    state.counters["meshDraws"] = scene.drawless.system.lastFrame().meshDraws;
    engine::Screen::Reset();
}

// -- Peel ------------------------------------------------------------------------------------

void PeelFrame_KnifeStrokeOnTheFruit(benchmark::State& state) {
    benchfruit::Fruit fruit(0.15f);
    Stage();
    Drawless drawless(fruit.world);
    const engine::Ray ray;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == fruit.hits.size()) {
            state.PauseTiming();
            fruit.RestoreSkin();
            next = 0;
            state.ResumeTiming();
        }
        fruit.peeler->OnKnifeUpdate(fruit.hits[next++], VertexOpMode::SPHERE, ray);
        fruit.world.Step(FRAME);
    }
    state.counters["meshDraws"] = drawless.system.lastFrame().meshDraws;
    engine::Screen::Reset();
}

} // namespace

BENCHMARK(KitchenFrame_PlateSlicesAndCoinBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeelFrame_KnifeStrokeOnTheFruit)->Unit(benchmark::kMicrosecond);
