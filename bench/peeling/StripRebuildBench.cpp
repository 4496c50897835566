// The peel strip mesh rebuild (24 rim points per cap) of a strip of 4 fibers (the game's
// average), 250 and 1000 (the limit): the whole job on the two worker threads (fiber copy,
// both layers built in parallel, poll, upload) against both layers built one after the other
// on the calling thread, and the main thread's own share of a job (the fiber copy, the wake-up
// and the upload). Run under `taskset -c 0,1` for the two-core figure.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/RaycastHit.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelFiber.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Vector3;

constexpr int ARC_N = 24;
constexpr float HALF_THICKNESS = 0.0005f;

// Hosts the poll routine.
class BenchHost : public engine::Component {
    PP_COMPONENT(BenchHost, engine::Component)
};
PP_DEFINE_TYPE(BenchHost)

// A long strip wound around a fruit-sized sphere, fibers 1 cm apart.
std::vector<PeelFiber> WoundStrip(const engine::Transform& root, int count) {
    std::vector<PeelFiber> fibers;
    fibers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const float turn = 0.01f * float(i) / 0.3f;
        const float height = 0.28f * (1.0f - 2.0f * float(i) / float(PeelDrawThreader::MAX_LENGTH));
        const float ring = std::sqrt(0.09f - height * height);
        engine::RaycastHit hit;
        hit.point = Vector3(ring * std::cos(turn), height, ring * std::sin(turn));
        hit.normal = engine::Normalized(hit.point);
        fibers.emplace_back(hit, root, 0.075f, Vector3(0.0f), HALF_THICKNESS);
    }
    return fibers;
}

struct Job {
    explicit Job(int count) {
        engine::Log::SetConsoleEnabled(false);
        root = world.CreateGameObject("peel")->transform();
        host = world.CreateGameObject("Peeler")->AddComponent<BenchHost>();
        fibers = WoundStrip(*root, count);
    }
    ~Job() {
        PeelDrawThreader::ResetForTests();
        engine::Log::SetConsoleEnabled(true);
    }
    void Prepare() const {
        PeelDrawThreader::PrepareForWork(fibers, ARC_N, HALF_THICKNESS, HALF_THICKNESS,
                                         HALF_THICKNESS);
    }

    engine::World world;
    engine::Transform* root = nullptr;
    BenchHost* host = nullptr;
    std::vector<PeelFiber> fibers;
    std::shared_ptr<engine::Mesh> front = std::make_shared<engine::Mesh>("fberFrontMesh");
    std::shared_ptr<engine::Mesh> back = std::make_shared<engine::Mesh>("fberBackMesh");
};

// The whole job as the strip runs it: copy, wake both workers, poll once they are done (the
// frame that polls is included: an empty world), upload. In the game the wait spans frames.
void StripRebuild_TwoThreads(benchmark::State& state) {
    Job job(int(state.range(0)));
    bool done = false;
    for (auto _ : state) {
        done = false;
        job.Prepare();
        PeelDrawThreader::StartWork(job.host, job.front, job.back, [&done] { done = true; });
        // Blocking, not spinning: on two cores a spinning main thread would hold a core the
        // workers need. In the game the main thread goes on with its frame meanwhile.
        PeelDrawThreader::WaitForWorkers();
        job.world.Step(1.0 / 60.0);
        if (!done) state.SkipWithError("the job did not complete at its poll");
    }
    state.counters["vertices"] = double(job.front->vertexCount());
}
BENCHMARK(StripRebuild_TwoThreads)->Arg(4)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both layers on the calling thread, with the same copy and upload.
void StripRebuild_OneThread(benchmark::State& state) {
    Job job(int(state.range(0)));
    for (auto _ : state) {
        job.Prepare();
        PeelDrawThreader::UpdateFrontMesh();
        PeelDrawThreader::UpdateBackMesh();
        PeelDrawThreader::OnComplete(job.front, job.back, {});
    }
    state.counters["vertices"] = double(job.front->vertexCount());
}
BENCHMARK(StripRebuild_OneThread)->Arg(4)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the main thread pays per job: the fiber copy, the wake-up of both workers and the
// upload of both meshes; the wait for the workers is left out of the timing (in the game the
// frame goes on meanwhile).
void StripRebuild_MainThreadShare(benchmark::State& state) {
    Job job(int(state.range(0)));
    bool done = false;
    for (auto _ : state) {
        done = false;
        job.Prepare();
        PeelDrawThreader::StartWork(job.host, job.front, job.back, [&done] { done = true; });
        state.PauseTiming();
        PeelDrawThreader::WaitForWorkers();
        state.ResumeTiming();
        job.world.Step(1.0 / 60.0);
        if (!done) state.SkipWithError("the job did not complete at its poll");
    }
}
BENCHMARK(StripRebuild_MainThreadShare)->Arg(4)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
