// Scene loading by build index at the end of the frame, and the objects that survive it.
#include "CoreTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace coretest;
using ::testing::ElementsAre;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The journal pointer is static and shared by all Recorders, so it is set before any scene
        // loads.
        Recorder::journal = &journal;
        // The position in this list is the build index: boot is 0 and level is 1.
        world.SetBuildScenes({{"boot", "scenes/boot.json"}, {"level", "scenes/level.json"}});
        // A stand-in for the content loader: each scene holds one object named after it.
        world.SetSceneLoader([this](World& w, const SceneEntry& scene, std::string& error) {
            // The flag is read at each load, so a test can let one load pass and make the next one
            // fail. Returning false with the error filled is how a loader reports failure.
            if (failNext) {
                error = "broken scene";
                return false;
            }
            // The object is made dormant so that its Recorder is in place before Activate wakes
            // it; otherwise the journal could miss the Awake. It joins whichever scene is active,
            // so the new scene must be the active one by the time the loader runs.
            GameObject* go = w.CreateDormant(scene.name + "-object", w.activeScene().handle);
            go->AddComponent<Recorder>();
            w.Activate(go);
            return true;
        });
    }
    // Runs before the members are destroyed. The journal goes before the world, which is declared
    // ahead of it, so a Recorder that reports while the world shuts down must find null here and
    // not a dead vector.
    void TearDown() override { Recorder::journal = nullptr; }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (GameObject* go : world.LiveObjects()) names.push_back(go->name);
        return names;
    }

    World world;
    std::vector<std::string> journal;
    bool failNext = false;
};

TEST_F(SceneTest, ALoadRequestedDuringAFrameHappensAtItsEnd) {
    std::string error;
    // Loads at once, outside any frame, so the boot object exists before the first Step.
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    // A Ref and not a pointer, since the object is gone after the Step and is still asked about.
    Ref<GameObject> bootObject = world.Find("boot-object");
    ASSERT_TRUE(bootObject);
    bootObject->GetComponent<Recorder>()->onUpdate = [](Recorder&) { SceneManager::LoadScene("level"); };
    // The request is made in Update, yet LateUpdate still follows before the scenes change. The
    // level object wakes in this Step but gets no Start, as it has not had a frame of its own.
    world.Step(0.01);
    EXPECT_FALSE(bootObject);
    EXPECT_THAT(Names(), ElementsAre("level-object"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "level");
    // The old scene's object saw its whole frame, then went; the new one woke.
    EXPECT_THAT(journal, ElementsAre("boot-object.Awake", "boot-object.OnEnable", "boot-object.Start",
                                     "boot-object.Update", "boot-object.LateUpdate", "boot-object.OnDisable",
                                     "boot-object.OnDestroy", "level-object.Awake", "level-object.OnEnable"));
}

TEST_F(SceneTest, SurvivingObjectsKeepTheirChildrenAcrossLoads) {
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error));
    GameObject* keeper = GameObject::Create("keeper");
    GameObject::Create("keeper-child", keeper->transform());
    GameObject::Create("scene-only");
    // The call is made on the child, and the whole tree under the root moves to the persistent
    // scene; scene-only stays in the boot scene and goes with it.
    DontDestroyOnLoad(keeper->transform()->GetChild(0)->gameObject()); // marks the root
    SceneManager::LoadScene(1);
    world.Step(0.01);
    EXPECT_THAT(Names(), ElementsAre("keeper", "keeper-child", "level-object"));
    EXPECT_EQ(keeper->scene().handle, World::PERSISTENT_SCENE);
    // A second load shows that survival is lasting and not used up by the first one.
    SceneManager::LoadScene(0);
    world.Step(0.01);
    EXPECT_THAT(Names(), ElementsAre("keeper", "keeper-child", "boot-object"));
}

TEST_F(SceneTest, TheLastRequestOfAFrameWins) {
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error));
    SceneManager::LoadScene(1);
    // Replaces the pending request for scene 1; requests are not queued one after the other.
    SceneManager::LoadScene(0);
    world.Step(0.01);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneTest, BadRequestsAreLoggedAndFailedLoadsStopTheRun) {
    LogCapture log;
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error));
    // Only indices 0 and 1 exist. A request that names no scene is logged and dropped, and the run
    // goes on.
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("nowhere");
    world.Step(0.01);
    EXPECT_TRUE(log.Contains(LogType::Error, "build index 7"));
    EXPECT_TRUE(log.Contains(LogType::Error, "'nowhere'"));
    EXPECT_FALSE(world.quitRequested());

    // This scene does exist but its loader fails. That ends the run with exit code 1, and the
    // loader's own text is kept as the fatal error.
    failNext = true;
    SceneManager::LoadScene(1);
    world.Step(0.01);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 1);
    EXPECT_EQ(world.fatalError(), "broken scene");
}

TEST_F(SceneTest, SceneLoadedIsRaisedAfterTheNewObjectsWake) {
    std::vector<std::string> seen;
    world.sceneLoaded.Subscribe([&](Scene s) {
        // The count is taken while the event is raised; 1 shows that the loader's object is
        // already live at that moment.
        seen.push_back(s.name + " with " + std::to_string(world.LiveObjects().size()) + " objects");
    });
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(1, error));
    EXPECT_THAT(seen, ElementsAre("level with 1 objects"));
}

} // namespace

namespace {

struct Counter : WorldService {
    // GetService builds the service itself and hands it the world, hence this constructor.
    explicit Counter(World&) {}
    int value = 0;
};

TEST(WorldService, IsMadeOnceAndFoundAfterwards) {
    World world;
    // FindService only looks and makes nothing, so it gives null until GetService has been called.
    EXPECT_EQ(world.FindService<Counter>(), nullptr);
    world.GetService<Counter>().value = 4;
    ASSERT_NE(world.FindService<Counter>(), nullptr);
    // A newly made Counter would hold 0; the 4 shows that the same one came back.
    EXPECT_EQ(world.GetService<Counter>().value, 4);
}

} // namespace
