// The strip mesh job: fiber copy, the two workers, the per-frame poll and the upload.
#include "peeling/PeelDrawThreader.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "peeling/PeelStripLayout.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Runs the abandon action unless dismissed. It lives in the poll routine's frame, which the
// scheduler destroys when the host is destroyed or deactivated or the world ends, and which
// is also destroyed unrun when the host refuses to start the routine.
class AbandonGuard {
public:
    explicit AbandonGuard(std::function<void()> onAbandon) : onAbandon_(std::move(onAbandon)) {}
    AbandonGuard(AbandonGuard&& other) noexcept
        : onAbandon_(std::exchange(other.onAbandon_, nullptr)) {}
    AbandonGuard& operator=(AbandonGuard&&) = delete;
    ~AbandonGuard() {
        if (!onAbandon_) return;
        // A destructor must not throw; the job's end is logged like any other failure.
        try {
            onAbandon_();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
    void Dismiss() { onAbandon_ = nullptr; }

private:
    std::function<void()> onAbandon_;
};

// The guard is a parameter, not a local, so that it is part of the frame from the start.
engine::Routine PollFlags(std::function<void()> threadTaskDone, AbandonGuard guard) {
    co_await engine::NextFrame();
    while (true) {
        const bool done1 = PeelDrawThreader::completeFlag1.load(std::memory_order_acquire);
        const bool done2 = PeelDrawThreader::completeFlag2.load(std::memory_order_acquire);
        if (done1 && done2) break;
        engine::Log::Debug("1 {0}, 2 {1}", BoolText(done1), BoolText(done2));
        co_await engine::NextFrame();
    }
    if (threadTaskDone) threadTaskDone();
    // Dismissed only now: should the completion throw, the guard still ends the job.
    guard.Dismiss();
}

// Ends a pending job when the long-lived poll routine goes before completing it: its host
// destroyed or deactivated, its world ended, or the routine refused by an inactive host.
class PollerGuard {
public:
    explicit PollerGuard(const engine::Component* host) : host_(host) {}
    PollerGuard(PollerGuard&& other) noexcept : host_(std::exchange(other.host_, nullptr)) {}
    PollerGuard& operator=(PollerGuard&&) = delete;
    ~PollerGuard() {
        // A routine replaced by one on another host leaves that one's job alone.
        if (!host_ || PeelDrawThreader::poller != host_) return;
        PeelDrawThreader::poller = nullptr;
        try {
            PeelDrawThreader::AbandonJob();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

private:
    const engine::Component* host_;
};

bool JobDueIn(const engine::Component* host) {
    return PeelDrawThreader::jobPending && host->gameObject()->world().time().frameCount > PeelDrawThreader::jobFrame;
}

// The long-lived poll: one step per frame; a job started in a frame is first checked in the
// next. Ends when another host takes over the polling.
// The guard is a parameter, not a local, so that it is part of the frame from the start.
engine::Routine PollJobs(const engine::Component* host, [[maybe_unused]] PollerGuard guard) {
    while (true) {
        co_await engine::NextFrame();
        if (PeelDrawThreader::poller != host) co_return;
        if (!JobDueIn(host)) continue;
        const bool done1 = PeelDrawThreader::completeFlag1.load(std::memory_order_acquire);
        const bool done2 = PeelDrawThreader::completeFlag2.load(std::memory_order_acquire);
        if ((!done1 || !done2) && !PeelDrawThreader::waitForDueJob) {
            engine::Log::Debug("1 {0}, 2 {1}", BoolText(done1), BoolText(done2));
            continue;
        }
        PeelDrawThreader::WaitForWorkers(); // ends the work; waits only for a fixed-step run
        // Ended before the callback runs, which may start the next job. (The upload cannot
        // throw; a callback that does ends this routine, and the next job starts another.)
        PeelDrawThreader::jobPending = false;
        const std::shared_ptr<engine::Mesh> front = std::exchange(PeelDrawThreader::jobFrontMesh, {}).lock();
        const std::shared_ptr<engine::Mesh> back = std::exchange(PeelDrawThreader::jobBackMesh, {}).lock();
        const std::function<void()> callback = std::exchange(PeelDrawThreader::jobCallback, nullptr);
        PeelDrawThreader::OnComplete(front, back, callback);
    }
}

// Swapped in, not copied: the mesh takes the lists whole in constant time, and its previous
// contents become the lists the workers clear and refill next. Copying four lists per mesh
// was most of the main thread's share of a long strip's rebuild.
void Upload(engine::Mesh& mesh, std::vector<engine::Vector3>& vertices, std::vector<engine::Vector3>& normals,
            std::vector<std::uint32_t>& triangles, std::vector<engine::Vector2>& uvs, const engine::Bounds& bounds) {
    mesh.EditVertices().swap(vertices);
    mesh.EditNormals().swap(normals);
    mesh.EditTriangles(0).swap(triangles);
    mesh.EditUVs().swap(uvs);
    mesh.SetBounds(bounds);
}

// Worker side: a list handed back by a mesh that was smaller than the job's is grown to the
// usual capacity here, on the worker's thread, rather than piece by piece while it is filled.
template <class T> void Restore(std::vector<T>& list, std::size_t capacity) {
    if (list.capacity() < capacity) list.reserve(capacity);
}

void RestoreCapacity(PeelLayerLists lists) {
    Restore(lists.vertices, PeelDrawThreader::VERTEX_CAPACITY);
    Restore(lists.normals, PeelDrawThreader::VERTEX_CAPACITY);
    Restore(lists.triangles, PeelDrawThreader::INDEX_CAPACITY);
    Restore(lists.uvs, PeelDrawThreader::VERTEX_CAPACITY);
}

// Worker side, last: raises the worker's own flag, and wakes the main thread only when the
// other worker's flag is up already and the main thread waits, so that a waiting main thread
// is woken once per job, by the worker that finishes last, and a main thread that does not
// wait costs no system call. All are sequentially consistent, as is the main thread's side
// (mainWaiting raised, then the flags read): of two workers finishing together at least one
// sees the other's flag, and a worker that sees mainWaiting down finished before the main
// thread read the flags. The flag's store is also the release that publishes the lists.
void Finish(std::atomic<bool>& own, const std::atomic<bool>& other) {
    own.store(true, std::memory_order_seq_cst);
    if (!other.load(std::memory_order_seq_cst)) return; // the other worker wakes it
    if (!PeelDrawThreader::mainWaiting.load(std::memory_order_seq_cst)) return;
    // The main thread waits on either flag (WaitForWorkers), so both are notified.
    PeelDrawThreader::completeFlag1.notify_all();
    PeelDrawThreader::completeFlag2.notify_all();
}

} // namespace

// -- Main thread: preparation
// -----------------------------------------------------------------------

void PeelDrawThreader::InitIfUninitialized() {
    if (initialzied) return;
    fibers = std::make_unique<PeelFiberStruct[]>(MAX_LENGTH);
    initialzied = true;
}

void PeelDrawThreader::PrepareForWork(const std::vector<PeelFiber>& fiberClassList, int arc_n,
                                      float halfThickness, float frontLayerThickness,
                                      float backLayerThickness) {
    if (fiberClassList.size() > std::size_t(MAX_LENGTH))
        throw std::length_error("Fiber list too long!");
    InitIfUninitialized();
    Count = 0;
    for (const PeelFiber& f : fiberClassList) {
        fibers[Count++] = PeelFiberStruct{f.normal,       f.uv_U,       f.uv_D,        f.upOffset,
                                          f.UpPosFront,   f.DownPosFront, f.UpPosBack, f.DownPosBack};
    }
    startCentre = Count > 0 ? fiberClassList.front().ShiftedPoint : engine::Vector3(0.0f);
    endCentre = Count > 0 ? fiberClassList.back().ShiftedPoint : engine::Vector3(0.0f);
    ARC_N = arc_n;
    half_thickness = halfThickness;
    frontThickness = frontLayerThickness;
    backThickness = backLayerThickness;
}

// -- Main thread: the job
// ------------------------------------------------------------------------------

void PeelDrawThreader::StartWork(engine::Component* host,
                                 const std::shared_ptr<engine::Mesh>& fiberFrontMesh,
                                 const std::shared_ptr<engine::Mesh>& fiberBackMesh,
                                 std::function<void()> callback) {
    WaitForWorkers(); // a finished job only; never a running one (the busy flag sees to it)
    completeFlag1.store(false, std::memory_order_relaxed);
    completeFlag2.store(false, std::memory_order_relaxed);
    // The wake-up orders every write above (the fiber copy, the parameters, the flags) before
    // the worker's run.
    jobInFlight = true;
    thread1.Wake();
    thread2.Wake();

    // Assigned, not built: the lists of a steady rebuild allocate nothing.
    jobFrontMesh = fiberFrontMesh;
    jobBackMesh = fiberBackMesh;
    jobCallback = std::move(callback);
    jobPending = true;
    if (!host || !host->alive()) {
        AbandonJob(); // nothing would ever poll the flags
        return;
    }
    jobFrame = host->gameObject()->world().time().frameCount;
    if (poller == host) return;
    // An inactive host refuses the routine; its guard then ends the job at once.
    poller = host;
    host->StartRoutine(PollJobs(host, PollerGuard(host)));
}

engine::Routine PeelDrawThreader::CheckState(std::function<void()> threadTaskDone,
                                             std::function<void()> threadTaskAbandoned) {
    return PollFlags(std::move(threadTaskDone), AbandonGuard(std::move(threadTaskAbandoned)));
}

void PeelDrawThreader::OnComplete(const std::shared_ptr<engine::Mesh>& fiberFrontMesh,
                                  const std::shared_ptr<engine::Mesh>& fiberBackMesh,
                                  const std::function<void()>& callback) {
    if (fiberFrontMesh)
        Upload(*fiberFrontMesh, front_vertices, front_normals, front_triangles, front_uvs, front_bounds);
    if (fiberBackMesh)
        Upload(*fiberBackMesh, back_vertices, back_normals, back_triangles, back_uvs, back_bounds);
    if (callback) callback();
}

void PeelDrawThreader::WaitForWorkers() {
    if (!jobInFlight) return;
    // Blocking, not spinning: on two cores a spinning main thread would hold a core a worker
    // needs.
    mainWaiting.store(true, std::memory_order_seq_cst);
    completeFlag1.wait(false, std::memory_order_seq_cst);
    completeFlag2.wait(false, std::memory_order_seq_cst);
    mainWaiting.store(false, std::memory_order_relaxed); // a worker that still sees it up only wakes no one
    jobInFlight = false;
}

void PeelDrawThreader::AbandonJob() {
    if (!jobPending) return;
    WaitForWorkers();
    jobPending = false;
    jobFrontMesh.reset();
    jobBackMesh.reset();
    const std::function<void()> callback = std::exchange(jobCallback, nullptr);
    if (callback) callback();
}

void PeelDrawThreader::ResetForTests() {
    WaitForWorkers();
    jobPending = false;
    jobCallback = nullptr;
    jobFrontMesh.reset();
    jobBackMesh.reset();
    poller = nullptr;
    waitForDueJob = false;
    completeFlag1.store(false);
    completeFlag2.store(false);
    Count = 0;
    startCentre = endCentre = engine::Vector3(0.0f);
    ARC_N = 0;
    half_thickness = frontThickness = backThickness = 0.0f;
}

// -- Workers
// ---------------------------------------------------------------------------------------

void PeelDrawThreader::UpdateFrontMesh() {
    RestoreCapacity({front_vertices, front_normals, front_triangles, front_uvs});
    BuildPeelLayer(Input(), {PeelLayer::Outer, ARC_N, half_thickness, frontThickness},
                   {front_vertices, front_normals, front_triangles, front_uvs});
    front_bounds = engine::Mesh::BoundsOf(front_vertices);
    Finish(completeFlag1, completeFlag2);
}

void PeelDrawThreader::UpdateBackMesh() {
    RestoreCapacity({back_vertices, back_normals, back_triangles, back_uvs});
    BuildPeelLayer(Input(), {PeelLayer::Inner, ARC_N, half_thickness, backThickness},
                   {back_vertices, back_normals, back_triangles, back_uvs});
    back_bounds = engine::Mesh::BoundsOf(back_vertices);
    Finish(completeFlag2, completeFlag1);
}
