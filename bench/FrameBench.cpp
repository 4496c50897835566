// A whole frame of the core loop with many live components, and the cost of Instantiate.
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Measures the frame loop and object copying with a small component that does real work each
// Update. BM_Frame steps a world holding 100 to 10000 of them; BM_Instantiate copies a parent with
// four such children.
class Spinner : public Component {
    PP_COMPONENT(Spinner, Component)
    float speed = 90.0f;
    Ref<Transform> pivot;
    void Update() override { transform()->Rotate({0.0f, speed * Time::deltaTime(), 0.0f}); }
    static void Reflect(TypeBuilder<Spinner>& t) { t.Field<&Spinner::speed>("speed").Field<&Spinner::pivot>("pivot"); }
};
PP_DEFINE_TYPE(Spinner)

void BM_Frame(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    for (auto _ : state) world.Step(1.0 / 60.0);
    // Counts component updates, not frames: 10 iterations with 1000 spinners are 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Instantiate(benchmark::State& state) {
    World world;
    GameObject* original = GameObject::Create("original");
    for (int i = 0; i < 4; ++i) {
        GameObject* child = GameObject::Create("child", original->transform());
        // Each pivot points back at the parent, so the copied tree contains references to its own
        // root.
        child->AddComponent<Spinner>()->pivot = original->transform();
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        // Destruction and collection are timed along with the copy; they keep copies from piling
        // up over the iterations.
        DestroyImmediate(copy);
        world.CollectGarbage();
    }
}
BENCHMARK(BM_Instantiate);

} // namespace
