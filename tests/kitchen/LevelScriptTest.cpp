// The level scripts' hand-offs: the plate's arrival ending its action after exactly one second
// with the zones laid out from the first frame of the move, the sub-produce each level hands
// over, level 3's board view reached in two seconds, and level 5's tomato roll that decorates
// itself instead of being sliced.
#include "PlateTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/math/VectorOps.h"
#include "kitchen/CamController.h"
#include "kitchen/Level1Actions.h"
#include "kitchen/Level2Actions.h"
#include "kitchen/Level3Actions.h"
#include "kitchen/Level5Actions.h"
#include "kitchen/SliceableGroup.h"
#include "kitchen/Slicer.h"
#include "knife/LevelDriverLink.h"

namespace kitchentest {
namespace {

class LevelScriptTest : public PlateTest {
protected:
    LevelScriptTest() {
        // Twelve entries leave plenty after the ones completed here, so no test ends the level by
        // accident.
        level = MakeLevel(12);
        camera = world.CreateGameObject("Camera")->AddComponent<CamController>();
        level.driver->camController = camera;
        knife = world.CreateGameObject("Knife")->AddComponent<Slicer>();
        board = world.CreateGameObject("Board");
        plateView = world.CreateGameObject("Plate View")->transform();
        plateView->SetPosition({0.0f, 3.0f, -5.0f});
        Step(); // entry 0 runs
    }

    // Sets only the fields that the scripts of all levels share; a test fills in those of its own
    // level afterwards. The object is called "Script" so that a test can find it by name and
    // destroy it.
    template <class T> T* MakeScript() {
        return AddAuthored<T>(world.CreateGameObject("Script"), [&](T& s) {
            s.knife = knife;
            s.plate = plate;
            s.cuttingBoard = board;
            s.plateFocusCam_T = plateView;
        });
    }

    // A group of two halves, each a produce of three parts.
    SliceableGroup* MakeHalves() {
        // The halves are children of the group's root, and a half that is handed over leaves this
        // parent. That is how a test tells which one was chosen.
        engine::GameObject* root = world.CreateGameObject("Cucumber Half");
        std::vector<engine::Ref<Sliceable>> halves;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* half = engine::GameObject::Create("Half " + std::to_string(i), root->transform());
            for (int p = 0; p < 3; ++p) engine::GameObject::Create("Part " + std::to_string(p), half->transform());
            halves.emplace_back(AddAuthored<Sliceable>(half, [](Sliceable& s) { s.cuttingStartPos = {1.0f, 0.0f, 0.0f}; }));
        }
        return AddAuthored<SliceableGroup>(root, [&](SliceableGroup& g) { g.sliceables = halves; });
    }

    // Counts completed actions, so a rise of exactly one means that a script ended its action once
    // and not twice.
    int serial() const { return level.actions->currentActionSerial; }

    Level level;
    CamController* camera = nullptr;
    Slicer* knife = nullptr;
    engine::GameObject* board = nullptr;
    engine::Transform* plateView = nullptr;
};

TEST_F(LevelScriptTest, ThePlateArrivesAndEndsItsActionExactlyOneSecondAfterBringPlate) {
    PlateZone* zone = AddZone(0.6f, 0.2f);
    // Starts away from the origin on x and z and at height -1, so the end position (0, -1, 0)
    // shows that only the height is kept.
    plate->transform()->SetPosition({6.0f, -1.0f, 2.0f});
    auto* levelScript = MakeScript<Level1Actions>();
    const int before = serial();
    levelScript->BringPlate();
    // Checked before any frame is stepped, so BringPlate itself must have laid out the zones.
    EXPECT_FALSE(zone->points().empty()) << "the zones are laid out from the first frame of the move";
    // The checks come after 57 and 63 frames, on either side of the 60 that make one second.
    StepSeconds(0.95);
    EXPECT_EQ(serial(), before);
    StepSeconds(0.1);
    EXPECT_EQ(serial(), before + 1);
    EXPECT_NEAR(engine::Distance(plate->transform()->position(), {0.0f, -1.0f, 0.0f}), 0.0f, 1e-4f)
        << "the plate comes to the world origin at its own height";
    EXPECT_NEAR(engine::Distance(camera->transform()->position(), plateView->position()), 0.0f, 1e-4f);
    EXPECT_LT(board->transform()->position().x, -4.9f) << "the board has left";
}

TEST_F(LevelScriptTest, LevelTwoSlicesTheSecondHalfAndLevelOneTheFirst) {
    for (const int levelNumber : {1, 2}) {
        SliceableGroup* halves = MakeHalves();
        if (levelNumber == 1) {
            auto* levelScript = MakeScript<Level1Actions>();
            levelScript->cucumber_Half = halves;
            levelScript->CutCumberOneHalf();
        } else {
            auto* levelScript = MakeScript<Level2Actions>();
            levelScript->cucumber_Half = halves;
            levelScript->CutCumberOneHalf();
        }
        // Level 1 hands over index 0 and level 2 index 1, so 1 - handed is the half that must stay
        // in its group.
        const int handed = levelNumber - 1;
        EXPECT_EQ(halves->sliceables[handed]->transform()->parent(), nullptr) << "level " << levelNumber;
        EXPECT_NE(halves->sliceables[1 - handed]->transform()->parent(), nullptr) << "level " << levelNumber;
        // Destroyed at once, because the next pass makes a script of the same name and Find could
        // return the old one. The half that was handed over has left the group and is not
        // destroyed with it.
        engine::DestroyImmediate(world.Find("Script"));
        engine::DestroyImmediate(halves->gameObject());
    }
}

TEST_F(LevelScriptTest, LevelThreesBoardViewIsReachedInTwoSeconds) {
    engine::GameObject* peelSet = world.CreateGameObject("Peel It Good");
    // The camera starts inside the peel set, which is switched off later. It has to move to the
    // kitchen, or it would go inactive together with its parent.
    camera->transform()->SetParent(peelSet->transform());
    engine::GameObject* kitchen = world.CreateGameObject("Level 3 Kitchen");
    kitchen->transform()->SetPosition({70.0f, 0.0f, 0.0f});
    engine::Transform* boardView = engine::GameObject::Create("Board View", kitchen->transform())->transform();
    // With the kitchen at x = 70 the view is at x = 61 in the world. The camera can end at x = -9
    // only if the kitchen itself has come to the origin.
    boardView->SetLocalPosition({-9.0f, 1.5f, -3.7f});
    auto* levelScript = MakeScript<Level3Actions>();
    levelScript->peel_It_Good = peelSet;
    levelScript->level_3_OG = kitchen;
    levelScript->boardFocusCam_T = boardView;

    levelScript->PeelKiwi();
    EXPECT_FALSE(kitchen->activeSelf());
    // Read after PeelKiwi, so that only what the board view completes is counted.
    const int before = serial();
    levelScript->ChoppingBoardFocus();
    EXPECT_EQ(camera->transform()->parent(), kitchen->transform());
    EXPECT_FALSE(peelSet->activeSelf());
    // The checks come after 117 and 123 frames, on either side of the 120 that make two seconds.
    StepSeconds(1.95);
    EXPECT_EQ(serial(), before) << "the kiwi may not come in before the view is reached";
    StepSeconds(0.1);
    EXPECT_EQ(serial(), before + 1);
    EXPECT_NEAR(engine::Distance(camera->transform()->position(), {-9.0f, 1.5f, -3.7f}), 0.0f, 1e-3f)
        << "the kitchen set came to the origin with the camera on its board view";
}

TEST_F(LevelScriptTest, LevelFivesTomatoRollDecoratesItselfInsteadOfBeingSliced) {
    Sliceable* roll = AddAuthored<Sliceable>(world.CreateGameObject("Tomato Roll"), [](Sliceable& s) {
        s.cuttingStartPos = {0.5f, 0.0f, 0.0f};
        s.decorationDuration = 0.5f;
        s.decorationEndPos = {0.5f, 0.3f, 0.0f};
    });
    // Starts inactive, so the check below shows that the script switches the roll on.
    roll->gameObject()->SetActive(false);
    auto* levelScript = MakeScript<Level5Actions>();
    levelScript->tomato_Flower_Roll = roll;
    const int before = serial();
    levelScript->DecorateTomateFlower();
    EXPECT_TRUE(roll->gameObject()->activeSelf());
    Press();
    // The checks on the serial fall at 1.05, 1.65 and 1.95 s. A decoration that starts about 1 s
    // in ends near 1.5 s, and its action near 1.8 s, between the last two.
    StepSeconds(1.05);
    EXPECT_FALSE(knife->slicingRoutine) << "the knife never starts on the roll";
    EXPECT_EQ(serial(), before);
    StepSeconds(0.6); // 0.5 s of the 0.5 s decoration held; the send-off waits 0.3 s more
    EXPECT_EQ(serial(), before);
    StepSeconds(0.3);
    EXPECT_EQ(serial(), before + 1) << "0.3 s after its decoration ends";
    // Still zero at the end, so the action was completed by the decoration and not by any cut.
    EXPECT_EQ(roll->slicedPart, 0);
}

} // namespace
} // namespace kitchentest
