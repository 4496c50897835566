// What is particular to the game's scheduler: its public instance, no manager made by a
// removal, the mark to survive loads given when it starts, and the text of a failed delayed
// act. The algorithms themselves are covered with the engine's scheduler template.
#include "drav/Centralizer.h"
#include "drav/DravTypes.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using DRAV::Centralizer;
using engine::LogType;
using engine::World;

class DravCentralizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        DRAV::RegisterTypes();
        Centralizer::ResetForTests();
        world.SetBuildScenes({{"level", "scenes/level.json"}});
        world.SetSceneLoader([](World&, const engine::SceneEntry&, std::string&) { return true; });
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    bool LoadScene() {
        std::string error;
        return world.LoadSceneNow(0, error);
    }

    World world;
    engine::LogCapture log;
};

TEST_F(DravCentralizerTest, IsRegisteredUnderItsLibrarysName) {
    EXPECT_EQ(engine::TypeRegistry::Find("DRAV.Centralizer"), &Centralizer::StaticType());
}

TEST_F(DravCentralizerTest, TheFirstRegistrationPublishesTheManagerAsInstance) {
    EXPECT_FALSE(Centralizer::instance);
    Centralizer::Add_DelayedAct([] {}, 1.0f, false);
    ASSERT_TRUE(Centralizer::instance);
    EXPECT_EQ(Centralizer::instance->gameObject()->name, "Centralization Manager");
}

TEST_F(DravCentralizerTest, RemovingAnUpdateMakesNoManager) {
    EXPECT_FALSE(Centralizer::Remove_Update(0));
    EXPECT_FALSE(Centralizer::instance);
    EXPECT_EQ(engine::GameObject::Find("Centralization Manager"), nullptr);
}

TEST_F(DravCentralizerTest, TheManagerIsMarkedToSurviveLoadsOnlyOnceItHasStarted) {
    ASSERT_TRUE(LoadScene()); // objects made before the first scene belong to none
    Centralizer::Add_DelayedAct([] {}, 1.0f, false);
    EXPECT_NE(Centralizer::instance->gameObject()->scene().handle, World::PERSISTENT_SCENE);
    ASSERT_TRUE(LoadScene());
    EXPECT_FALSE(Centralizer::instance) << "a load before its first frame takes it along";

    Centralizer::Add_DelayedAct([] {}, 1.0f, false);
    world.Step(0.1);
    EXPECT_EQ(Centralizer::instance->gameObject()->scene().handle, World::PERSISTENT_SCENE);
    ASSERT_TRUE(LoadScene());
    EXPECT_TRUE(Centralizer::instance);
}

TEST_F(DravCentralizerTest, AFailedDelayedActLogsTheExceptionsMessage) {
    Centralizer::Add_DelayedAct([] { throw std::runtime_error("no plate"); }, 0.0f, false);
    world.Step(0.1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.lines()[0].text, "no plate");
}

} // namespace
