// The small pieces of the level flow: the touch queries' switch, the camera mover, the
// spawner, and a coin gain reaching the loaded level's counter through the game manager.
#include "KitchenTestSupport.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "kitchen/CamController.h"
#include "kitchen/InputHandler.h"
#include "kitchen/ScreenshotMoments.h"
#include "kitchen/Spawner.h"
#include "kitchen/StageView.h"

namespace kitchentest {
namespace {

// Each test builds a small world, triggers one component and steps past its duration to see the
// outcome. The touch queries are static and depend on a started handler, while the camera mover is
// run directly and again through a stage view that borrows its own pose as the target. Coins
// travel from the game manager to the level's counter text. Waits are placed just before and just
// after a duration where the moment itself matters.
TEST_F(KitchenTest, TouchQueriesAnswerOnlyOnceAnInputHandlerHasStarted) {
    script.Add(
        engine::InputEvent::Pointer(FRAME * 0.5, engine::InputEventType::PointerDown, {10, 10}));
    Step();
    EXPECT_FALSE(InputHandler::GetTouchDown()) << "no handler has started";
    EXPECT_FALSE(InputHandler::GetTouch());

    world.CreateGameObject("Input")->AddComponent<InputHandler>();
    Step();
    EXPECT_TRUE(InputHandler::inputActive);
    // The press arrived a frame before the handler existed and has been held since, so the query
    // reports the pointer's state and not only presses the handler saw begin.
    EXPECT_TRUE(InputHandler::GetTouch());
    InputHandler::DeactivateInput();
    // The pointer is still down here, so the answer can only come from the switch.
    EXPECT_FALSE(InputHandler::GetTouch());
    InputHandler::ActivateInput();
    script.Add(engine::InputEvent::Pointer(world.time().realtimeSinceStartup + FRAME * 0.5,
                                           engine::InputEventType::PointerUp, {10, 10}));
    Step();
    // In the frame of the release the up query is true and the hold query is already false; the
    // two do not overlap.
    EXPECT_TRUE(InputHandler::GetTouchUp());
    EXPECT_FALSE(InputHandler::GetTouch());
}

TEST_F(KitchenTest, ACameraTransitionMovesAndTurnsThenCallsBackOnce) {
    auto* cam = world.CreateGameObject("Camera")->AddComponent<CamController>();
    int done = 0;
    const engine::Quaternion turn = engine::Euler(20.0f, -30.0f, 0.0f);
    cam->CamTransition({1, 2, -5}, turn, 1.0f, engine::Ease::OutCubic, engine::Ease::InOutSine,
                       [&] { ++done; });
    // The checks at 0.9 s and 1.1 s enclose the duration of 1 s. Position and rotation use
    // different easings but share one callback, hence a count of one and not two.
    StepSeconds(0.9);
    EXPECT_EQ(done, 0);
    StepSeconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(engine::Distance(cam->transform()->position(), {1, 2, -5}), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Angle(cam->transform()->rotation(), turn), 0.0f, 0.01f);
    StepSeconds(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(KitchenTest, TheSpawnerMakesOneCopyAtTheOriginBesideItself) {
    engine::GameObject* prefab = world.CreateGameObject("Prop");
    // The prefab stands at (4, 4, 4) and the parent at (1, 0, 0), so a world position of zero
    // shows that neither offset was carried into the copy.
    prefab->transform()->SetPosition({4, 4, 4});
    engine::Transform* parent = world.CreateGameObject("Parent")->transform();
    parent->SetPosition({1, 0, 0});
    engine::GameObject* spawnerObject = engine::GameObject::Create("Spawner", parent);
    AddAuthored<Spawner>(spawnerObject, [&](Spawner& s) { s.prefab = prefab; });
    // Three frames are run so that a spawner repeating itself would leave more than two children:
    // itself and one copy.
    Step(3);
    ASSERT_EQ(parent->childCount(), 2);
    engine::Transform* copy = parent->GetChild(1);
    EXPECT_NE(copy->gameObject(), prefab);
    EXPECT_NEAR(engine::Magnitude(copy->position()), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Angle(copy->rotation(), engine::quat::identity), 0.0f, 1e-3f);
}

TEST_F(KitchenTest, ACoinGainReachesTheLoadedLevelsCounterThroughTheGameManager) {
    GameManager* game = MakeGame(1, 300);
    Level level = MakeLevel();
    Step();
    game->AddCoin(1000);
    EXPECT_TRUE(level.ui->coinAnimating);
    // The counter counts for two seconds, and the extra 0.1 s lets it show the exact total, 300 +
    // 1000.
    StepSeconds(2.1);
    EXPECT_EQ(level.ui->coin_Text->text, "1300");
}

} // namespace
} // namespace kitchentest

namespace kitchentest {
namespace {

TEST_F(KitchenTest, ScreenshotMomentsNameTheirPicturesByLevel) {
    struct Case {
        std::string name, stem;
    };
    // Without a game manager the level plays as level 1.
    for (const Case& c : {Case{"level{level}", "level01"}, Case{"splash", "splash"}, Case{"{level}_x", "01_x"}}) {
        auto* moments = world.CreateGameObject("moments")->AddComponent<ScreenshotMoments>();
        moments->name = c.name;
        EXPECT_EQ(c.stem, moments->FileStem());
    }
}


TEST_F(KitchenTest, AStageViewFliesTheCameraToItsPoseAndPutsTheOldStageAway) {
    MakeGame(1);
    Level level = MakeLevel(2);
    auto* cam = world.CreateGameObject("Camera")->AddComponent<CamController>();
    level.driver->camController = cam;
    engine::GameObject* hud = world.CreateGameObject("Peel HUD");
    engine::GameObject* peelSet = world.CreateGameObject("Peel Set");
    engine::GameObject* view = world.CreateGameObject("Board View");
    // The view is inactive before its component is added, because switching it on is what starts
    // the flight. The level gets its first frame before that happens.
    view->SetActive(false);
    // The view's own transform is the pose that the camera must reach.
    view->transform()->SetPosition({-8.0f, 1.0f, -4.0f});
    AddAuthored<StageView>(view, [&](StageView& s) {
        s.duration = 1.0f;
        s.hide = {engine::Ref<engine::GameObject>(hud)};
        s.hideOnArrival = {engine::Ref<engine::GameObject>(peelSet)};
    });
    Step();
    view->SetActive(true);
    Step();
    EXPECT_FALSE(hud->activeSelf()) << "the peel's interface goes at once";
    EXPECT_TRUE(peelSet->activeSelf()) << "the set stays in view while the camera leaves it";
    // The flight takes 1 s, so by now the camera has arrived and the objects listed in
    // hideOnArrival must be gone.
    StepSeconds(1.05);
    EXPECT_FALSE(peelSet->activeSelf());
    EXPECT_NEAR(engine::Distance(cam->transform()->position(), {-8.0f, 1.0f, -4.0f}), 0.0f, 1e-4f);
}

} // namespace
} // namespace kitchentest
