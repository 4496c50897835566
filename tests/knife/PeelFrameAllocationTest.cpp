// A peeling frame of the game allocates nothing once its strip exists: the peel sandbox as
// shipped, a finger dragged down the apple's side, the strip growing (fibers, pooled colliders,
// "+1" markers) and its two meshes rebuilt by the workers. Counted by the program's replaced
// allocation functions (tests/support/AllocationCounter.h), which count the workers' too. The
// pools are filled first, as a level's first strips leave them: a pool that has to make a new
// instance allocates, once. A frame that places one of the strip's colliders (one every 10
// fibers) is left out: the physics world makes the collider's Bullet object and its proxy.
#include "KnifeTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "app/GameTypes.h"
#include "drav/Pool.h"
#include "knife/PeelGameManager.h"
#include "knife/PeelSandbox.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelLengthDataGenerator.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace knifetest {
namespace {

using engine::InputEventType;

class PeelFrameAllocationTest : public KnifeTest {
protected:
    PeelFrameAllocationTest() {
        app::RegisterGameTypes();
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Apply(world, error)) << error;
        PeelSandbox::RequestFruit("apple");
        EXPECT_TRUE(world.LoadSceneNow(world.BuildIndexOf("peel_sandbox"), error)) << error;
        Step();
    }
    ~PeelFrameAllocationTest() override {
        PeelSandbox::ResetForTests();
        engine::Assets::Reset();
    }

    // Hands out `count` instances of `original` and returns them: the pool then has them free.
    static void FillPool(engine::GameObject* original, int count) {
        ASSERT_TRUE(original);
        std::vector<engine::GameObject*> instances;
        for (int i = 0; i < count; ++i) instances.push_back(DRAV::Pool::Instantiate(original, nullptr));
        for (engine::GameObject* instance : instances) DRAV::Pool::Destroy(instance, true);
    }

    // One frame of the stroke: the finger moves `dy` and the world steps; returns the step's
    // allocations. The workers of a rebuild finish within the 16 ms of a real frame, long
    // before its next poll: the test waits for them, so that the poll always finds the job done.
    int Stroke(float dy) {
        finger.y += dy;
        Pointer(InputEventType::PointerMove, finger);
        PeelDrawThreader::WaitForWorkers();
        testsupport::StartCountingAllocations();
        Step();
        return testsupport::StopCountingAllocations();
    }

    // The cutting edge sits an eighth of the screen above the finger: this finger puts the blade
    // on the left front of the apple (as the sandbox's own drag test does).
    engine::Vector2 finger{470, 1000};
};

TEST_F(PeelFrameAllocationTest, AStrokeWithItsStripRebuildsAllocatesNothingAfterWarmUp) {
    ASSERT_TRUE(PeelGameManager::instance && PeelLengthDataGenerator::instance);
    FillPool(PeelGameManager::instance->collidePrefab.get(), 8);
    FillPool(PeelLengthDataGenerator::instance->plus1Prefab.get(), 16);
    Pointer(InputEventType::PointerDown, finger);
    Step();
    // Warm-up: the strip starts, its objects, meshes and lists are made, the workers start,
    // the first markers fly and go back to their pool.
    for (int i = 0; i < 100; ++i) Stroke(-1.0f);
    ASSERT_TRUE(MeshPeeler::instance);
    const std::shared_ptr<PeelBuilder> strip = MeshPeeler::instance->peelBuilder;
    ASSERT_TRUE(strip) << "the blade is in the skin";
    const std::size_t fibersBefore = strip->fibers.size();
    const int verticesBefore = strip->fiberFrontMesh->vertexCount();

    int allocations = 0, framesCounted = 0;
    for (int i = 0; i < 60; ++i) {
        const std::size_t colliders = strip->colliders.size();
        const int frame = Stroke(-1.0f);
        if (strip->colliders.size() != colliders) continue;
        allocations += frame;
        ++framesCounted;
    }
    PeelDrawThreader::WaitForWorkers();

    ASSERT_EQ(MeshPeeler::instance->peelBuilder, strip) << "the same strip grew all along";
    EXPECT_GT(strip->fibers.size(), fibersBefore) << "fibers were added";
    EXPECT_GT(strip->fiberFrontMesh->vertexCount(), verticesBefore) << "the meshes were rebuilt longer";
    EXPECT_GE(framesCounted, 50);
    EXPECT_EQ(allocations, 0) << "over " << framesCounted << " frames";
}

} // namespace
} // namespace knifetest
