// The knife update (MeshPeeler::OnKnifeUpdate) on a fruit of about 21,000 skin vertices spread
// evenly over its surface, as the baked produce is: through the vertex grid, against the same
// update scanning every vertex (a grid of one cell that holds them all, so the code path is
// the same). The knife runs down a spiral over the fruit as a player's
// stroke would, peeling fresh skin and growing strips; when the spiral ends the skin is
// restored outside the timing and the stroke starts again. Strip mesh rebuilds are held off
// (a rebuild counts as in flight): they are measured by the StripRebuild benchmarks. The
// strips thrown during a stroke are disposed of with the skin's restoration.
#include "bench/peeling/BenchFruit.h"

#include <benchmark/benchmark.h>

namespace {

using benchfruit::BRUTE_FORCE_UNIT;
using benchfruit::Fruit;

void RunStroke(benchmark::State& state, float gridUnit) {
    Fruit fruit(gridUnit);
    const engine::Ray ray; // read only by sweep hits
    std::size_t next = 0;
    long touched = 0;
    for (auto _ : state) {
        if (next == fruit.hits.size()) {
            state.PauseTiming();
            fruit.RestoreSkin();
            next = 0;
            state.ResumeTiming();
        }
        fruit.peeler->OnKnifeUpdate(fruit.hits[next++], VertexOpMode::SPHERE, ray);
        touched += fruit.peeler->total;
    }
    state.counters["vertices"] = double(fruit.peeler->vertices.size());
    state.counters["cells"] = double(fruit.peeler->viGroup.size());
    state.counters["brushed/update"] = double(touched) / double(state.iterations());
}

void KnifeUpdate_Grid(benchmark::State& state) {
    RunStroke(state, 0.15f);
}

void KnifeUpdate_BruteForce(benchmark::State& state) {
    RunStroke(state, BRUTE_FORCE_UNIT);
}

} // namespace

BENCHMARK(KnifeUpdate_Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(KnifeUpdate_BruteForce)->Unit(benchmark::kMicrosecond);
