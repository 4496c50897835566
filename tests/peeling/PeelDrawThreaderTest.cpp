// The strip mesh job: the fiber copy and its limit, the two workers and the upload after the
// first poll, the main thread woken after every job, the poll's log line, and a job whose host
// goes away before it completes (the callback still ends the job, so the busy flag of the
// strips is released). Run these under ThreadSanitizer too (PP_TSAN).
#include "peeling/PeelDrawThreader.h"

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "peeling/PeelStripLayout.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Hosts the poll routine, as the scene's peeler does.
class PollHost : public engine::Component {
    PP_COMPONENT(PollHost, engine::Component)
};
PP_DEFINE_TYPE(PollHost)

constexpr int ARC = 24;
constexpr float HALF_THICKNESS = 0.0005f;

class PeelDrawThreaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        PeelDrawThreader::ResetForTests();
        root = world.CreateGameObject("peel")->transform();
        engine::DontDestroyOnLoad(root->gameObject()); // the fibers' frame outlives scene changes
        host = world.CreateGameObject("Peeler")->AddComponent<PollHost>();
    }
    void TearDown() override {
        PeelDrawThreader::ResetForTests();
        engine::Log::SetConsoleEnabled(true);
    }

    // n fibers 0.1 apart along +X on a surface facing +Y.
    std::vector<PeelFiber> Fibers(int n) const {
        std::vector<PeelFiber> fibers;
        for (int i = 0; i < n; ++i) {
            engine::RaycastHit hit;
            hit.point = Vector3(0.1f * float(i), 0, 0);
            hit.normal = Vector3(0, 1, 0);
            fibers.emplace_back(hit, *root, 0.05f, Vector3(0.0f), HALF_THICKNESS);
        }
        return fibers;
    }
    void Prepare(int n) {
        PeelDrawThreader::PrepareForWork(Fibers(n), ARC, HALF_THICKNESS, HALF_THICKNESS,
                                         HALF_THICKNESS);
    }
    void Start(engine::Component* on) {
        PeelDrawThreader::StartWork(on, front, back, [this] { ++callbacks; });
    }
    // Waits for the workers' flags (a condition, not a time): the next poll then completes.
    static void AwaitWorkers() {
        while (!PeelDrawThreader::completeFlag1.load(std::memory_order_acquire) ||
               !PeelDrawThreader::completeFlag2.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void Frame() { world.Step(1.0 / 60.0); }
    int PollLines() const { return log.Count(LogType::Debug, "1 "); }

    World world;
    engine::LogCapture log;
    engine::Transform* root = nullptr;
    PollHost* host = nullptr;
    std::shared_ptr<Mesh> front = std::make_shared<Mesh>("fberFrontMesh");
    std::shared_ptr<Mesh> back = std::make_shared<Mesh>("fberBackMesh");
    int callbacks = 0;
};

// -- Preparation ------------------------------------------------------------------------------

TEST_F(PeelDrawThreaderTest, PrepareForWorkCopiesTheFibersAndTheJobParameters) {
    std::vector<PeelFiber> fibers = Fibers(3);
    PeelFiber& f = fibers[1];
    f.uv_U = Vector2(0.1f, 0.9f);
    f.uv_D = Vector2(0.2f, 0.8f);
    f.rootOffset = Vector3(0, 0, 0.01f);
    f.UpdateFiberExtendedElements();
    fibers.back().rootOffset = Vector3(0, 0.02f, 0);
    fibers.back().UpdateFiberExtendedElements();

    PeelDrawThreader::PrepareForWork(fibers, 7, 0.5f, 0.3f, 0.7f);
    EXPECT_EQ(PeelDrawThreader::Count, 3);
    EXPECT_EQ(PeelDrawThreader::ARC_N, 7);
    EXPECT_EQ(PeelDrawThreader::half_thickness, 0.5f);
    EXPECT_EQ(PeelDrawThreader::frontThickness, 0.3f);
    EXPECT_EQ(PeelDrawThreader::backThickness, 0.7f);
    const PeelFiberStruct& s = PeelDrawThreader::fibers[1];
    EXPECT_EQ(s.normal, f.normal);
    EXPECT_EQ(s.uv_U, f.uv_U);
    EXPECT_EQ(s.uv_D, f.uv_D);
    EXPECT_EQ(s.upOffset, f.upOffset);
    EXPECT_EQ(s.UpPosFront, f.UpPosFront);
    EXPECT_EQ(s.DownPosFront, f.DownPosFront);
    EXPECT_EQ(s.UpPosBack, f.UpPosBack);
    EXPECT_EQ(s.DownPosBack, f.DownPosBack);
    // The caps' centres: the first and the last fiber's shifted points.
    EXPECT_EQ(PeelDrawThreader::startCentre, fibers.front().ShiftedPoint);
    EXPECT_EQ(PeelDrawThreader::endCentre, fibers.back().ShiftedPoint);
}

TEST_F(PeelDrawThreaderTest, AThousandFibersFitAndOneMoreIsRefused) {
    Prepare(PeelDrawThreader::MAX_LENGTH);
    EXPECT_EQ(PeelDrawThreader::Count, 1000);
    EXPECT_TRUE(PeelDrawThreader::initialzied);

    Prepare(5);
    try {
        Prepare(PeelDrawThreader::MAX_LENGTH + 1);
        FAIL() << "a list of 1001 fibers was accepted";
    } catch (const std::length_error& e) {
        EXPECT_EQ(std::string(e.what()), "Fiber list too long!");
    }
    EXPECT_EQ(PeelDrawThreader::Count, 5) << "the refused list must not touch the job";
}

// -- A job ------------------------------------------------------------------------------------

TEST_F(PeelDrawThreaderTest, TheFirstPollOneFrameLaterUploadsBothLayersWithoutALogLine) {
    const int n = 10;
    Prepare(n);
    Start(host);
    AwaitWorkers();
    EXPECT_EQ(front->vertexCount(), 0) << "nothing is uploaded before the poll";
    EXPECT_EQ(callbacks, 0);

    Frame();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(PollLines(), 0);
    EXPECT_FALSE(PeelDrawThreader::jobInFlight);
    EXPECT_EQ(front->vertexCount(), 4 * n + 4 * ARC);
    EXPECT_EQ(back->triangleCount(), 6 * n + 6 * ARC - 2);

    // The front mesh is the outer layer, the back mesh the inner one.
    std::vector<Vector3> vertices, normals;
    std::vector<std::uint32_t> triangles;
    std::vector<Vector2> uvs;
    for (auto [mesh, layer, thickness] :
         {std::tuple{front, PeelLayer::Outer, PeelDrawThreader::frontThickness},
          std::tuple{back, PeelLayer::Inner, PeelDrawThreader::backThickness}}) {
        BuildPeelLayer(PeelDrawThreader::Input(), {layer, ARC, HALF_THICKNESS, thickness},
                       {vertices, normals, triangles, uvs});
        EXPECT_EQ(mesh->vertices(), vertices);
        EXPECT_EQ(mesh->normals(), normals);
        EXPECT_EQ(mesh->GetTriangles(0), triangles);
        EXPECT_EQ(mesh->uv(), uvs);
        EXPECT_TRUE(mesh->Validate().empty()) << mesh->Validate();
        const engine::Bounds box = Mesh::BoundsOf(vertices);
        EXPECT_GT(box.extents.x, 0.0f);
        EXPECT_EQ(mesh->bounds().center, box.center) << "the workers' bounds are the vertices' box";
        EXPECT_EQ(mesh->bounds().extents, box.extents);
    }

    Frame();
    EXPECT_EQ(callbacks, 1) << "a job completes once";
}

// A fixed-step run does not look again a frame later: its first poll waits for the workers,
// so the frame that uploads is the one after the start however slow the workers are.
TEST_F(PeelDrawThreaderTest, AFixedStepRunUploadsAtTheFirstPollEvenBeforeTheWorkersAreDone) {
    PeelDrawThreader::waitForDueJob = true;
    for (const int n : {10, PeelDrawThreader::MAX_LENGTH}) {
        Prepare(n);
        Start(host);
        Frame(); // at once, without waiting for the workers here
        EXPECT_EQ(callbacks, n == 10 ? 1 : 2) << n;
        EXPECT_EQ(front->vertexCount(), 4 * n + 4 * ARC) << n;
        EXPECT_EQ(PollLines(), 0) << n;
    }
}

TEST_F(PeelDrawThreaderTest, EachUploadReplacesTheMeshesWholesale) {
    Prepare(30);
    Start(host);
    Frame();
    AwaitWorkers();
    Frame();
    ASSERT_EQ(callbacks, 1);
    const auto positionsVersion = front->version(Mesh::POSITIONS);

    Prepare(2); // a new strip is smaller than the last one
    Start(host);
    AwaitWorkers();
    Frame();
    ASSERT_EQ(callbacks, 2);
    EXPECT_EQ(front->vertexCount(), 8 + 4 * ARC);
    EXPECT_EQ(front->triangleCount(), 10 + 6 * ARC);
    EXPECT_EQ(back->vertexCount(), 8 + 4 * ARC);
    EXPECT_EQ(front->subMeshCount(), 1);
    EXPECT_GT(front->version(Mesh::POSITIONS), positionsVersion);
}

TEST_F(PeelDrawThreaderTest, AMeshDestroyedDuringTheJobIsSkippedAndTheJobStillEnds) {
    Prepare(4);
    Start(host);
    front.reset();
    AwaitWorkers();
    Frame();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(back->vertexCount(), 16 + 4 * ARC);
}

// Only the worker that finishes last wakes the main thread: a wake-up lost between the two
// would leave WaitForWorkers asleep for good. Strips of changing length vary which layer
// finishes first.
TEST_F(PeelDrawThreaderTest, TheMainThreadIsWokenAfterEveryJobWhicheverWorkerFinishesLast) {
    constexpr int jobs = 200;
    for (int job = 0; job < jobs; ++job) {
        const int n = 1 + (job % 7) * 40;
        Prepare(n);
        Start(host);
        PeelDrawThreader::WaitForWorkers();
        ASSERT_TRUE(PeelDrawThreader::completeFlag1.load(std::memory_order_acquire) &&
                    PeelDrawThreader::completeFlag2.load(std::memory_order_acquire))
            << "job " << job;
        Frame();
        ASSERT_EQ(back->vertexCount(), 4 * n + 4 * ARC) << "job " << job;
    }
    EXPECT_EQ(callbacks, jobs);
}

// -- The poll ---------------------------------------------------------------------------------

TEST_F(PeelDrawThreaderTest, ThePollLogsBothFlagsEveryFrameUntilBothAreUp) {
    int done = 0;
    PeelDrawThreader::completeFlag1.store(true);
    PeelDrawThreader::completeFlag2.store(false);
    host->StartRoutine(PeelDrawThreader::CheckState([&done] { ++done; }));
    EXPECT_EQ(PollLines(), 0) << "the first check waits a frame";

    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogType::Debug, "1 True, 2 False"), 2);
    EXPECT_EQ(done, 0);

    PeelDrawThreader::completeFlag1.store(false);
    Frame();
    EXPECT_EQ(log.Count(LogType::Debug, "1 False, 2 False"), 1);

    PeelDrawThreader::completeFlag1.store(true);
    PeelDrawThreader::completeFlag2.store(true);
    Frame();
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PollLines(), 3);
}

// -- A host that goes away --------------------------------------------------------------------

enum class HostLoss { DestroyedImmediately, Deactivated, SceneChanged, NoHost, InactiveAtStart };

class PeelDrawThreaderHostLoss : public PeelDrawThreaderTest,
                                 public ::testing::WithParamInterface<HostLoss> {
protected:
    void Lose(HostLoss how) {
        switch (how) {
        case HostLoss::DestroyedImmediately:
            engine::DestroyImmediate(host->gameObject());
            break;
        case HostLoss::Deactivated:
            host->gameObject()->SetActive(false);
            break;
        case HostLoss::SceneChanged: {
            world.SetBuildScenes({{"level", "scenes/level.json"}});
            world.SetSceneLoader(
                [](World&, const engine::SceneEntry&, std::string&) { return true; });
            std::string error;
            ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
            break;
        }
        case HostLoss::NoHost:
        case HostLoss::InactiveAtStart:
            break;
        }
    }
};

TEST_P(PeelDrawThreaderHostLoss, TheJobEndsWithTheCallbackAndWithoutAnUpload) {
    const HostLoss how = GetParam();
    if (how == HostLoss::InactiveAtStart) host->gameObject()->SetActive(false);
    Prepare(12);
    Start(how == HostLoss::NoHost ? nullptr : host);
    Lose(how);
    EXPECT_EQ(callbacks, 1) << "the busy flag must be released at once";
    EXPECT_TRUE(PeelDrawThreader::completeFlag1.load() && PeelDrawThreader::completeFlag2.load())
        << "no worker may run on after the job";
    EXPECT_FALSE(PeelDrawThreader::jobInFlight);
    Frame();
    Frame();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(front->vertexCount(), 0);
    EXPECT_EQ(back->vertexCount(), 0);

    // The next job, on a host of the new scene, runs as usual.
    auto* next = world.CreateGameObject("Next Peeler")->AddComponent<PollHost>();
    Prepare(3);
    Start(next);
    AwaitWorkers();
    Frame();
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(front->vertexCount(), 12 + 4 * ARC);
}

INSTANTIATE_TEST_SUITE_P(PeelDrawThreader, PeelDrawThreaderHostLoss,
                         ::testing::Values(HostLoss::DestroyedImmediately, HostLoss::Deactivated,
                                           HostLoss::SceneChanged, HostLoss::NoHost,
                                           HostLoss::InactiveAtStart));

TEST_F(PeelDrawThreaderTest, AWorldEndingDuringAJobEndsTheJob) {
    {
        World other; // the current world while it lives
        auto* otherHost = other.CreateGameObject("Peeler")->AddComponent<PollHost>();
        Prepare(6);
        Start(otherHost);
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(PeelDrawThreader::completeFlag1.load() && PeelDrawThreader::completeFlag2.load());
    EXPECT_FALSE(PeelDrawThreader::jobInFlight);
}

} // namespace
