// The peel strip mesh rebuild of a full strip (1000 fibers, 24 rim points per cap): the whole
// job on two worker threads (fiber copy, both layers built in parallel, poll, upload) against
// both layers built one after the other on the calling thread, and the main thread's own share
// of a job (the fiber copy and the upload). Run under `taskset -c 0,1` for the two-core figure.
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

constexpr int FIBERS = PeelDrawThreader::MAX_LENGTH;
constexpr int ARC_N = 24;
constexpr float HALF_THICKNESS = 0.0005f;

// Hosts the poll routine.
class BenchHost : public engine::Component {
    PP_COMPONENT(BenchHost, engine::Component)
};
PP_DEFINE_TYPE(BenchHost)

// A long strip wound around a fruit-sized sphere, fibers 1 cm apart.
std::vector<PeelFiber> WoundStrip(const engine::Transform& root) {
    std::vector<PeelFiber> fibers;
    fibers.reserve(FIBERS);
    for (int i = 0; i < FIBERS; ++i) {
        const float turn = 0.01f * float(i) / 0.3f;
        const float height = 0.28f * (1.0f - 2.0f * float(i) / float(FIBERS));
        const float ring = std::sqrt(0.09f - height * height);
        engine::RaycastHit hit;
        hit.point = Vector3(ring * std::cos(turn), height, ring * std::sin(turn));
        hit.normal = engine::Normalized(hit.point);
        fibers.emplace_back(hit, root, 0.075f, Vector3(0.0f), HALF_THICKNESS);
    }
    return fibers;
}

struct Job {
    Job() {
        engine::Log::SetConsoleEnabled(false);
        root = world.CreateGameObject("peel")->transform();
        host = world.CreateGameObject("Peeler")->AddComponent<BenchHost>();
        fibers = WoundStrip(*root);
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

// The whole job as the strip runs it: copy, start both workers, poll once they are done (the
// frame that polls is included: an empty world), upload. In the game the wait spans frames.
void StripRebuild_TwoThreads(benchmark::State& state) {
    Job job;
    bool done = false;
    for (auto _ : state) {
        done = false;
        job.Prepare();
        PeelDrawThreader::StartWork(job.host, job.front, job.back, [&done] { done = true; });
        // Blocking, not spinning: on two cores a spinning main thread would hold a core the
        // workers need. In the game the main thread goes on with its frame meanwhile.
        PeelDrawThreader::JoinWorkers();
        job.world.Step(1.0 / 60.0);
        if (!done) state.SkipWithError("the job did not complete at its poll");
    }
    state.counters["vertices"] = double(job.front->vertexCount());
}
BENCHMARK(StripRebuild_TwoThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both layers on the calling thread, with the same copy and upload.
void StripRebuild_OneThread(benchmark::State& state) {
    Job job;
    for (auto _ : state) {
        job.Prepare();
        PeelDrawThreader::UpdateFrontMesh();
        PeelDrawThreader::UpdateBackMesh();
        PeelDrawThreader::OnComplete(job.front, job.back, {});
    }
    state.counters["vertices"] = double(job.front->vertexCount());
}
BENCHMARK(StripRebuild_OneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the main thread pays per job: the fiber copy and the upload of both meshes.
void StripRebuild_MainThreadShare(benchmark::State& state) {
    Job job;
    job.Prepare();
    PeelDrawThreader::UpdateFrontMesh();
    PeelDrawThreader::UpdateBackMesh();
    for (auto _ : state) {
        job.Prepare();
        PeelDrawThreader::OnComplete(job.front, job.back, {});
    }
}
BENCHMARK(StripRebuild_MainThreadShare)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
