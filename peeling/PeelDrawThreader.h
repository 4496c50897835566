// PeelDrawThreader: builds a peel strip's two meshes (the outer "front" layer and the inner
// "back" layer, each a closed band with rounded ends) on two worker threads, one per mesh.
//
// A job: PrepareForWork copies the strip's fibers on the main thread into a static array;
// StartWork wakes the two workers, which fill their own static lists and raise their own
// completion flag, and hands the job to a routine on the host component that polls both flags
// once per frame from the next frame on; when both are up, the routine uploads the lists into
// the meshes and runs the callback. The workers are long-lived threads (PeelWorker), started
// with the first job and asleep between jobs: starting and joining two threads per job cost
// more than the build itself for the short strips the game mostly has. The poll routine is
// long-lived too: started with the first job on a host and kept while that host lives, it
// waits for the next job between jobs, so that a steady rebuild allocates nothing (a routine
// per job cost a coroutine frame and two closures each time).
//
// Only one job exists at a time: PeelBuilder's busy flag guards it, so this class has no lock.
// While a job runs the workers only read `fibers`, `Count`, `ARC_N` and the thicknesses, which
// the main thread wrote before waking them (the wake-up orders those writes), and each writes
// only its own four lists, bounds and flag. A flag is stored (sequentially consistent, so a
// release) after its lists are complete and read with acquire ordering, so the main thread
// sees the lists whole. The worker that finishes last wakes the main thread if it waits in
// WaitForWorkers, once per job.
//
// The job always ends on the main thread with the callback: after the upload, or without it
// when the poll routine is dropped before both flags are up (its host destroyed or deactivated, as
// in a scene change during a rebuild, or no host to poll at all). In that case the main thread
// first waits for both flags, so no worker is left writing while the next job prepares. The
// workers are declared after the data they use, so at exit they are stopped and joined first.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "peeling/PeelFiber.h"
#include "peeling/PeelFiberStruct.h"
#include "peeling/PeelStripLayout.h"
#include "peeling/PeelWorker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Component;
}

class PeelDrawThreader {
    // The lists are sized once and cleared by every job. The upload swaps them into the meshes
    // (see OnComplete); a list handed back smaller is grown again by its worker.
    template <class T> static std::vector<T> Reserved(std::size_t capacity) {
        std::vector<T> list;
        list.reserve(capacity);
        return list;
    }

public:
    PeelDrawThreader() = delete;

    // The most fibers one job may carry.
    static constexpr int MAX_LENGTH = 1000;
    static constexpr int VERTEX_CAPACITY = 5000;
    static constexpr int INDEX_CAPACITY = 20000;

    // -- The job's input: written on the main thread before the workers start ---------------
    static inline std::unique_ptr<PeelFiberStruct[]> fibers; // MAX_LENGTH entries, on first use
    static inline int ARC_N = 0;
    static inline float half_thickness = 0.0f;
    static inline float frontThickness = 0.0f;
    static inline float backThickness = 0.0f;
    static inline int Count = 0;
    // The centres of the strip's rounded ends: the first and the last fiber's shifted points.
    static inline engine::Vector3 startCentre{0.0f};
    static inline engine::Vector3 endCentre{0.0f};

    // -- The job's output: front lists and bounds written by thread1 only, back ones by thread2 -
    static inline std::vector<engine::Vector3> front_vertices =
        Reserved<engine::Vector3>(VERTEX_CAPACITY);
    static inline std::vector<engine::Vector3> front_normals =
        Reserved<engine::Vector3>(VERTEX_CAPACITY);
    static inline std::vector<std::uint32_t> front_triangles =
        Reserved<std::uint32_t>(INDEX_CAPACITY);
    static inline std::vector<engine::Vector2> front_uvs =
        Reserved<engine::Vector2>(VERTEX_CAPACITY);
    static inline std::vector<engine::Vector3> back_vertices =
        Reserved<engine::Vector3>(VERTEX_CAPACITY);
    static inline std::vector<engine::Vector3> back_normals =
        Reserved<engine::Vector3>(VERTEX_CAPACITY);
    static inline std::vector<std::uint32_t> back_triangles =
        Reserved<std::uint32_t>(INDEX_CAPACITY);
    static inline std::vector<engine::Vector2> back_uvs =
        Reserved<engine::Vector2>(VERTEX_CAPACITY);
    // The box around each layer's vertices, worked out by its worker beside them: the upload
    // then does not walk the vertices on the main thread.
    static inline engine::Bounds front_bounds;
    static inline engine::Bounds back_bounds;

    static inline bool initialzied = false; // `fibers` has been allocated

    static inline std::atomic<bool> completeFlag1{false}; // outer mesh finished
    static inline std::atomic<bool> completeFlag2{false}; // inner mesh finished
    // Main thread only: a job was woken and WaitForWorkers has not yet seen it finish.
    static inline bool jobInFlight = false;
    // Written by the main thread only: it is in WaitForWorkers, so the last worker must wake
    // it. Otherwise (the game's poll, a build on the main thread) no worker makes the system
    // call of a wake-up.
    static inline std::atomic<bool> mainWaiting{false};

    // -- The job's completion: main thread only ---------------------------------------------
    static inline std::weak_ptr<engine::Mesh> jobFrontMesh; // held weakly: see StartWork
    static inline std::weak_ptr<engine::Mesh> jobBackMesh;
    static inline std::function<void()> jobCallback;
    static inline bool jobPending = false;     // started, and its callback has not yet run
    static inline std::int64_t jobFrame = 0;   // the host world's frame in which it started
    static inline const engine::Component* poller = nullptr; // host of the poll routine, if any
    // A fixed-step run (headless) waits at the poll for a due job that is not finished yet
    // instead of looking again a frame later: the frame that shows a strip's new mesh then
    // does not depend on the threads' timing, and a seed draws the same pictures every time.
    // A window never waits. False unless set; ResetForTests clears it.
    static inline bool waitForDueJob = false;

    // Main thread. Copies the fibers and stores the job's parameters. Throws
    // std::length_error("Fiber list too long!") for more than MAX_LENGTH fibers (no job starts).
    static void PrepareForWork(const std::vector<PeelFiber>& fiberClassList, int arc_n,
                               float halfThickness, float frontLayerThickness,
                               float backLayerThickness);
    // Main thread, after PrepareForWork. Wakes the workers and hands the job to the poll
    // routine on `host`, starting it there unless it already runs there. The meshes are held
    // weakly: one destroyed meanwhile is not uploaded.
    static void StartWork(engine::Component* host,
                          const std::shared_ptr<engine::Mesh>& fiberFrontMesh,
                          const std::shared_ptr<engine::Mesh>& fiberBackMesh,
                          std::function<void()> callback);
    static void InitIfUninitialized();
    // The job's input as the layer build reads it.
    static PeelStripInput Input() { return {fibers.get(), Count, startCentre, endCentre}; }

    // Worker bodies: each builds one mesh's lists from the job's input, then raises its flag;
    // the second to raise its flag wakes WaitForWorkers if the main thread waits there.
    static void UpdateFrontMesh();
    static void UpdateBackMesh();

    // A one-off poll: checks the flags once per frame from the next frame on and runs
    // `threadTaskDone` once both are up. When the routine is dropped before that,
    // `threadTaskAbandoned` runs instead.
    static engine::Routine CheckState(std::function<void()> threadTaskDone,
                                      std::function<void()> threadTaskAbandoned = {});
    // Moves the lists into the meshes (positions, normals, triangles of sub-mesh 0, texture
    // coordinates) with the workers' bounds, replacing their contents, then runs the callback. Null meshes are skipped.
    // The lists are swapped with the meshes' own, so afterwards they hold the meshes' previous
    // contents until the next job clears them.
    static void OnComplete(const std::shared_ptr<engine::Mesh>& fiberFrontMesh,
                           const std::shared_ptr<engine::Mesh>& fiberBackMesh,
                           const std::function<void()>& callback);

    // Main thread: waits until both workers of the current job, if any, have finished it.
    static void WaitForWorkers();
    // Main thread: ends the pending job, if any, without an upload: waits for the workers,
    // then runs its callback.
    static void AbandonJob();
    // Tests only: waits for the workers and clears the job's state, ending a pending job
    // without its callback (the allocations, the sleeping workers and a poll routine, which
    // stops at its next step, are kept).
    static void ResetForTests();

    // Both workers sleep between jobs; woken once per job. Declared after everything they
    // touch, so that they are stopped and joined before it goes at exit.
    static inline PeelWorker thread1{&PeelDrawThreader::UpdateFrontMesh}; // outer mesh
    static inline PeelWorker thread2{&PeelDrawThreader::UpdateBackMesh};  // inner mesh
};
