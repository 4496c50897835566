// What is particular to the SDK layer's scheduler: the Instance property that creates the
// manager on demand, the mark to survive loads given at creation, a removal that makes the
// manager, and the text of a failed delayed act. The algorithms themselves are covered with
// the engine's scheduler template.
#include "tobrinsdk/Centralizer.h"
#include "tobrinsdk/TobrinTypes.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using engine::LogType;
using engine::World;
using TobrinSDK::Centralizer;

class TobrinCentralizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        TobrinSDK::RegisterTypes();
        Centralizer::ResetForTests();
        world.SetBuildScenes({{"boot", "scenes/boot.json"}});
        world.SetSceneLoader([](World&, const engine::SceneEntry&, std::string&) { return true; });
        EXPECT_TRUE(LoadScene()); // objects made before the first scene belong to none
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    bool LoadScene() {
        std::string error;
        return world.LoadSceneNow(0, error);
    }
    static int ManagerObjects(const World& w) {
        int n = 0;
        for (const engine::GameObject* o : w.LiveObjects()) n += o->name == "Centralization Manager";
        return n;
    }

    World world;
    engine::LogCapture log;
};

TEST_F(TobrinCentralizerTest, IsRegisteredUnderItsLibrarysName) {
    EXPECT_EQ(engine::TypeRegistry::Find("TobrinSDK.Centralizer"), &Centralizer::StaticType());
}

TEST_F(TobrinCentralizerTest, ReadingInstanceMakesTheManagerOnceAndMarksItToSurviveLoadsAtOnce) {
    Centralizer* manager = Centralizer::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Centralizer::Instance(), manager);
    EXPECT_EQ(ManagerObjects(world), 1);
    EXPECT_EQ(manager->gameObject()->name, "Centralization Manager");
    EXPECT_EQ(manager->gameObject()->scene().handle, World::PERSISTENT_SCENE);
    ASSERT_TRUE(LoadScene()); // before its first frame
    EXPECT_EQ(Centralizer::Instance(), manager);
}

TEST_F(TobrinCentralizerTest, SettingInstanceReplacesTheManager) {
    Centralizer* first = Centralizer::Instance();
    Centralizer* other = engine::GameObject::Create("other")->AddComponent<Centralizer>();
    Centralizer::SetInstance(other);
    EXPECT_EQ(Centralizer::Instance(), other);
    Centralizer::SetInstance(nullptr);
    Centralizer* made = Centralizer::Instance();
    EXPECT_NE(made, first);
    EXPECT_NE(made, other);
    EXPECT_EQ(ManagerObjects(world), 2);
}

TEST_F(TobrinCentralizerTest, RemovingAnUpdateGoesThroughInstance) {
    EXPECT_FALSE(Centralizer::Remove_Update(0));
    EXPECT_EQ(ManagerObjects(world), 1);
}

TEST_F(TobrinCentralizerTest, AFailedDelayedActLogsTheExceptionsTypeAndMessage) {
    Centralizer::Add_DelayedAct([] { throw std::out_of_range("no module"); }, 0.0f, true);
    world.Step(0.1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.lines()[0].text, "std::out_of_range: no module");
}

} // namespace
