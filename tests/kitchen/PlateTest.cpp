// Plate decoration: the slot each slice is sent to (nearest the landing place, ahead of it by
// the turn during the fall), the touch gating of the drops, free slots only, the zone filled
// after its last landing, the zones filled in order with the interface following, and the
// coin burst that ends the action.
#include "PlateTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/Coin.h"
#include "kitchen/SlicedPart.h"

#include <cmath>
#include <set>

namespace kitchentest {
namespace {

constexpr const char* TOUCH = "TOUCH SCREEN TO INTERACT";

// Collects slot indexes into a set, so a test can compare which slots are taken without caring
// about the order in which they were filled.
std::set<int> Occupied(const PlateZone& zone) {
    std::set<int> taken;
    for (std::size_t i = 0; i < zone.points().size(); ++i)
        if (zone.points()[i].occupied()) taken.insert(static_cast<int>(i));
    return taken;
}

// Degrees from world forward towards world right of the horizontal direction of `p`.
float Heading(const engine::Vector3& p) {
    return std::atan2(p.x, p.z) * engine::RAD2DEG;
}

// Folds the difference into 0 to 180, so headings on either side of the wrap compare as close: 350
// and 10 differ by 340, which becomes 20.
float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// -- Which slot --------------------------------------------------------------------------------

TEST_F(PlateTest, WithoutTurningTheSliceGoesToTheSlotNearestItsLandingPlace) {
    PlateZone* zone = AddZone(1.0f, 0.3f); // 20 slots, 18 degrees apart
    plate->Init();
    // Hang the produce over the ring at 7 slots and a bit round from slot 0.
    const float heading = 18.0f * 7.0f + 5.0f;
    const float a = heading * engine::DEG2RAD;
    // Init has already hung the produce over slot 0, so the move has to come after it. The heading
    // is 131 degrees, 5 past slot 7 at 126 and 13 short of slot 8 at 144, so slot 7 is the
    // nearest.
    zone->sliceable->transform()->SetPosition(
        {std::sin(a) * zone->decorationRadius(), HANG, std::cos(a) * zone->decorationRadius()});
    // The press is only queued here and takes effect in the following Step. Both must come before
    // StartDecoration, because the first drop is made inside that call and needs the touch to be
    // down.
    Press();
    Step();
    plate->StartDecoration();
    EXPECT_EQ(zone->sliceable->droppedCount(), 1) << "the first drop comes in the start call";
    EXPECT_EQ(Occupied(*zone), std::set<int>{7});
}

struct LandingCase {
    const char* name;
    // A bit mask, not a layer number: the plate sits on layer 9, so 1u << 9 lets the ray hit it
    // and 1u << 20 makes the ray pass it by.
    std::uint32_t plateLayer;
    int slot; // the first slot taken
};

class LandingRayTest : public PlateTest, public ::testing::WithParamInterface<LandingCase> {};

// The slice hangs off the produce's centre, over slot 1, while the produce hangs over slot 0:
// the ray from the produce finds the plate below slot 0; a ray that misses falls back to the
// place right below the slice.
TEST_P(LandingRayTest, TheLandingPlaceIsWhereTheRayFromTheProduceMeetsThePlate) {
    PlateZone* zone = AddZone(1.0f, 0.3f);
    zone->sliceable->plateLayer = GetParam().plateLayer;
    plate->Init();
    const engine::Vector3 overSlot1 = zone->points()[1].point()->position();
    // Only the first part is moved, and at the same height, so produce and slice now point at
    // different slots. Slot 0 or slot 1 being taken then tells which of the two the landing place
    // was worked out from.
    zone->sliceable->parts[0]->transform()->SetPosition({overSlot1.x, HANG, overSlot1.z});
    Press();
    Step();
    plate->StartDecoration();
    EXPECT_EQ(Occupied(*zone), std::set<int>{GetParam().slot});
}

INSTANTIATE_TEST_SUITE_P(Rays, LandingRayTest,
                         ::testing::Values(LandingCase{"HitsThePlate", 1u << 9, 0},
                                           LandingCase{"MissesThePlate", 1u << 20, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlateTest, ASliceHangingBelowItsSlotsLandsAtOnce) {
    // The zone's slots lie at height 3 while the produce hangs at 2, so the distance to fall is
    // negative, and a fall time taken from its square root would be NaN.
    PlateZone* zone = AddZone(1.0f, 0.3f, 3, [](PlateZone& z) { z.levelHeight = 3.0f; });
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    Press();
    Step();
    plate->StartDecoration();
    Step(2);
    EXPECT_EQ(produce->landedCount(), 1);
    engine::Transform* slice = produce->parts[0]->transform();
    // The slot height plus 0.02, which is half the slice thickness of 0.04 set in AddZone, so the
    // slice rests on the slot instead of being sunk into it.
    EXPECT_NEAR(slice->position().y, 3.0f + 0.02f, 1e-4f) << "on its slot, not lost in a NaN";
}

TEST_F(PlateTest, TheTurningPlateCarriesThePredictedSlotUnderTheFallingSlice) {
    PlateZone* zone = AddZone(1.0f, 0.3f);
    plate->angularSpeed = 90.0f;
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    engine::GameObject* slice = produce->parts[0].get();
    // Taken before the plate turns: this is the fixed world direction in which the slice falls,
    // and the slot has to come round to it.
    const float landingHeading = Heading(slice->transform()->position());
    Press();
    Step();
    plate->Rotate();
    plate->StartDecoration();
    ASSERT_EQ(produce->droppedCount(), 1);
    const std::set<int> taken = Occupied(*zone);
    // Exactly one slot may be taken at this point. The slot is reserved when the slice is dropped,
    // not when it lands, so the prediction can be read while the slice is still in the air.
    ASSERT_EQ(taken.size(), 1u);
    // A fall of about 0.63 s turns the plate by about 56 degrees: three slots back.
    EXPECT_EQ(*taken.begin(), 17);
    ASSERT_TRUE(StepUntil([&] { return produce->landedCount() >= 1; }, 2.0));
    // Slot 17 starts at 17 times 18, or 306 degrees, which is 54 short of slot 0. A turn of about
    // 56 degrees brings it to within a few degrees of the slice. The limit of 9 used below is half
    // the slot spacing, so no other slot could be meant.
    engine::Transform* slot = zone->points()[17].point();
    // A landed slice becomes a child of its slot and so rides round with the plate from then on.
    EXPECT_EQ(slice->transform()->parent(), slot);
    // On landing the slot has come round to where the slice fell.
    EXPECT_LT(AngleBetween(Heading(slot->position()), landingHeading), 9.0f);
    EXPECT_NEAR(slice->transform()->position().y, slot->position().y + 0.02f, 1e-4f);
}

TEST_F(PlateTest, ALandedSliceIsTiltedAboutItsSlotsForwardAndTurnedAsAuthored) {
    PlateZone* zone = AddZone(1.0f, 0.3f);
    // Set before Init and the drop, so the landing below uses this extra turn of 90 degrees.
    zone->sliceable->platePointLocalEulers = {0.0f, 90.0f, 0.0f};
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    engine::GameObject* slice = produce->parts[0].get();
    Press();
    Step();
    plate->StartDecoration();
    ASSERT_TRUE(StepUntil([&] { return produce->landedCount() >= 1; }, 2.0));
    engine::Transform* slot = zone->points()[0].point();
    // The order of the factors matters. The 10 degree tilt stands on the left because its axis is
    // the slot's forward in world space; the authored turn stands on the right because it applies
    // in the slice's own frame, after the slot's rotation.
    const engine::Quaternion expected = engine::AngleAxis(10.0f, slot->forward()) *
                                        slot->rotation() * engine::Euler(0.0f, 90.0f, 0.0f);
    EXPECT_NEAR(engine::Angle(slice->transform()->rotation(), expected), 0.0f, 0.05f);
    EXPECT_NE(slice->GetComponent<SlicedPart>(), nullptr);
}

// -- Touch and free slots ----------------------------------------------------------------------

TEST_F(PlateTest, ReleasingStopsTheDropsAndAsksForTheTouchWhileFallingSlicesStillLand) {
    Level level = MakeLevel();
    PlateZone* zone = AddZone(1.0f, 0.3f);
    plate->angularSpeed = 120.0f;
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    Press();
    Step();
    plate->Rotate();
    plate->StartDecoration();
    // Drops come at intervals of 0.05 s while a fall takes about 0.63 s, so after three drops
    // slices are still in the air when the touch ends.
    ASSERT_TRUE(StepUntil([&] { return produce->droppedCount() >= 3; }, 2.0));
    Release();
    Step();
    // Read only after the frame that delivers the release, so a drop made before the release took
    // effect is still counted.
    const int dropped = produce->droppedCount();
    EXPECT_LT(produce->landedCount(), dropped) << "some slices are still falling";
    // Far longer than one fall, so every slice in the air has landed, and long enough for many
    // more drops had the release not stopped them.
    StepSeconds(2.0);
    EXPECT_EQ(produce->droppedCount(), dropped);
    EXPECT_EQ(produce->landedCount(), dropped) << "falling slices land and count";
    EXPECT_TRUE(level.driver->tutorialShowing);
    EXPECT_EQ(level.tutorial->text, TOUCH);
    // A new touch has to resume the same run: the tutorial text goes away and drops go on without
    // a second StartDecoration.
    Press();
    Step(2);
    EXPECT_FALSE(level.driver->tutorialShowing);
    EXPECT_GT(produce->droppedCount(), dropped);
}

TEST_F(PlateTest, ADropWaitsWhileTheSlotsAboutItsLandingPlaceAreTakenAndNeverDoublesUp) {
    PlateZone* zone = AddZone(1.0f, 0.3f);
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    Press();
    Step();
    plate->StartDecoration();
    StepSeconds(2.0);
    // The plate stands still: the slot under the produce and its two neighbours, then nothing.
    EXPECT_EQ(produce->droppedCount(), 3);
    EXPECT_EQ(Occupied(*zone), (std::set<int>{19, 0, 1}));
    // The drops are waiting, not ended. Once the plate turns, free slots come under the produce
    // and the same run goes on until all 20 are taken.
    plate->angularSpeed = 200.0f;
    plate->Rotate();
    ASSERT_TRUE(StepUntil([&] { return zone->filled(); }, 30.0));
    // Each landed slice is a child of its slot, so a count of two would mean a slot used twice and
    // zero a slot left empty in a filled zone.
    for (const PlateZone::Point& slot : zone->points())
        EXPECT_EQ(slot.point()->childCount(), 1) << slot.point()->gameObject()->name;
}

TEST_F(PlateTest, TheZoneIsFilledOnlyAfterItsLastSliceHasLanded) {
    // The circumference is 1.88, which holds six slices of 0.3. The two authored parts are
    // therefore too few, and the produce has to make copies to fill the zone.
    PlateZone* zone = AddZone(0.3f, 0.3f, 2); // 6 slots
    plate->angularSpeed = 180.0f;
    plate->Init();
    Sliceable* produce = zone->sliceable.get();
    Press();
    Step();
    plate->Rotate();
    plate->StartDecoration();
    EXPECT_TRUE(zone->active());
    EXPECT_EQ(zone->meshRenderer->sharedMaterial(), glow) << "the active zone glows";
    // Stops on the frame of the sixth drop, when every slot is reserved but the last slice is
    // still falling. A zone that counted drops instead of landings would fail the next two checks.
    ASSERT_TRUE(StepUntil([&] { return produce->droppedCount() == 6; }, 5.0));
    EXPECT_LT(produce->landedCount(), 6);
    EXPECT_FALSE(zone->filled());
    // Steps one frame at a time so that the landed count is read on the very frame in which the
    // zone turns filled; a longer step could hide a zone that fills too early.
    for (int frame = 0; frame < 120 && !zone->filled(); ++frame) {
        Step();
        if (zone->filled()) {
            EXPECT_EQ(produce->landedCount(), 6);
        }
    }
    // Also catches the loop running out of its 120 frames, in which case the check inside it would
    // never have run.
    ASSERT_TRUE(zone->filled());
    EXPECT_FALSE(zone->active());
    EXPECT_EQ(zone->meshRenderer->sharedMaterial(), nullptr);
    EXPECT_FALSE(zone->meshRenderer->enabled()) << "the outline is hidden";
    // This plate has a single zone, so filling it fills the plate.
    EXPECT_TRUE(plate->filled());
}

// -- The whole plate ---------------------------------------------------------------------------

class PlateFlowTest : public PlateTest {
protected:
    static constexpr float BAR_WIDTH = 300.0f;

    PlateFlowTest() {
        engine::Screen::Set(1080, 1920);
        level = MakeLevel(2);
        engine::Transform* queue = world.CreateGameObject("Queue")->transform();
        auto* icon = engine::GameObject::Create("Icon", queue)->AddComponent<engine::Image>();
        icon->gameObject()->AddComponent<engine::RectTransform>();
        engine::GameObject* holder = world.CreateGameObject("Bar Holder");
        holder->SetActive(false);
        engine::GameObject* barObject = engine::GameObject::Create("Bar", holder->transform());
        // The markers are laid out along this width, so the expected marker places in the tests
        // are worked out from BAR_WIDTH.
        barObject->AddComponent<engine::RectTransform>()->sizeDelta = {BAR_WIDTH, 20.0f};
        marker = world.CreateGameObject("Marker");
        engine::GameObject::Create("Marker Icon", marker->transform())
            ->AddComponent<engine::Image>();
        level.ui->fruitToDecorate = icon;
        level.ui->decorationProgressBar_Img = barObject->AddComponent<engine::Image>();
        level.ui->decorationProgressBar_Img->fillAmount = 0.0f; // authored empty
        level.ui->fruitPointer_Prefab = marker;

        // The coin counter's icon at the top right of a 1080 x 1920 screen.
        engine::GameObject* canvas = world.CreateGameObject("Screen");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* coinIcon =
            engine::GameObject::Create("Coin Counter", canvas->transform());
        // The anchored position counts from the screen centre at 540, 960, so the icon lies at
        // 940, 1760 in pixels.
        coinIcon->AddComponent<engine::RectTransform>()->SetAnchoredPosition({400.0f, 800.0f});
        level.ui->coin_Img = coinIcon->AddComponent<engine::Image>();

        engine::GameObject* camera = world.CreateGameObject("Camera");
        camera->transform()->SetPosition({0.0f, 4.0f, -6.0f});
        camera->transform()->LookAt(engine::Vector3(0.0f));
        camera->AddComponent<engine::Camera>();

        // A dormant template in the asset scene stays out of the live objects; otherwise Coins
        // would count it along with the coins of the burst.
        engine::GameObject* coin = world.CreateDormant("Coin", engine::World::ASSET_SCENE);
        coinTemplate = coin->AddComponent<Coin>();
        coinTemplate->flyDuration = 0.5f;
        plate->coin_Prefab = coin;
        plate->angularSpeed = 150.0f;
        // The circumferences are 1.88, 3.77 and 5.65. Divided by 0.3 and rounded down they give
        // the slot counts noted below, 36 in all.
        for (float radius : {0.3f, 0.6f, 0.9f})
            AddZone(radius, 0.3f); // 6, 12 and 18 slots
    }
    // The screen size is global and outlives the fixture, so it has to be put back or it would
    // carry over into later tests.
    ~PlateFlowTest() override { engine::Screen::Reset(); }

    // Searches afresh at each call, so coins that have landed and been removed drop out of the
    // result. The pointers are good only until the next step.
    std::vector<Coin*> Coins() const {
        std::vector<Coin*> coins;
        for (engine::GameObject* o : world.LiveObjects())
            if (Coin* coin = o->GetComponent<Coin>()) coins.push_back(coin);
        return coins;
    }

    // The touch is delivered before Init so that it is already down when StartDecoration makes the
    // first drop. Zones have to be added before this call, because Init lays out their slots.
    void StartDecorating() {
        Press();
        Step();
        plate->Init();
        plate->Rotate();
        plate->StartDecoration();
    }

    Level level;
    engine::GameObject* marker = nullptr;
    Coin* coinTemplate = nullptr;
};

TEST_F(PlateFlowTest, ZonesFillInOrderAndTheBarReachesEachZonesMarker) {
    StartDecorating();
    UIManager* ui = level.ui;
    ASSERT_EQ(ui->fruitOrder.size(), 3u);
    ASSERT_EQ(ui->fruitPointers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The shares go by zone and not by slice: the zones hold 6, 12 and 18 slots, yet each
        // takes a third of the bar. On a bar 300 wide and centred on 0, the markers stand at -50,
        // 50 and 150.
        EXPECT_NEAR(ui->pointerProportions[static_cast<std::size_t>(i)], float(i + 1) / 3.0f,
                    1e-6f);
        EXPECT_NEAR(ui->fruitPointers[static_cast<std::size_t>(i)]->transform()->localPosition().x,
                    -BAR_WIDTH / 2 + BAR_WIDTH * float(i + 1) / 3.0f, 1e-3f);
        // AddZone numbers each zone's sprite through pixelsPerUnit, so 1, 2 and 3 here identify
        // the icons and their order.
        EXPECT_EQ(ui->fruitOrder[static_cast<std::size_t>(i)]->sprite.pixelsPerUnit, float(i + 1))
            << "the queue shows each zone's icon in order";
    }
    // Kept across all three zones, so the bar may not fall back when one zone hands over to the
    // next.
    float shown = 0.0f;
    for (int z = 0; z < 3; ++z) {
        PlateZone* zone = plate->plateZones[static_cast<std::size_t>(z)].get();
        EXPECT_TRUE(zone->active()) << z;
        EXPECT_EQ(zone->meshRenderer->sharedMaterial(), glow) << z;
        EXPECT_EQ(plate->activePlateZoneIndex, z);
        if (z > 0) {
            EXPECT_TRUE(engine::Tween::IsTweening(ui)) << "the zone's icon takes the front";
        }
        for (int later = z + 1; later < 3; ++later)
            EXPECT_FALSE(plate->plateZones[static_cast<std::size_t>(later)]->active());
        // Before its first slice lands, zone z has exactly z finished zones ahead of it, so the
        // count rises only when a zone is filled and not when one starts.
        EXPECT_EQ(ui->fruitsDecorated, z);
        // Bounded so that a zone that never fills fails at the ASSERT below instead of hanging the
        // test.
        for (int frame = 0; frame < 60 * 20 && !zone->filled(); ++frame) {
            Step();
            const float fill = ui->decorationProgressBar_Img->fillAmount;
            EXPECT_GE(fill, shown);
            EXPECT_LE(fill, 1.0f);
            shown = fill;
        }
        ASSERT_TRUE(zone->filled()) << z;
        EXPECT_EQ(plate->zonesFilled(), z + 1);
        EXPECT_NEAR(shown, float(z + 1) / 3.0f, 1e-5f);
        EXPECT_EQ(ui->fruitsDecorated, z + 1) << "the zone's marker is reached";
    }
    EXPECT_TRUE(engine::Tween::IsTweening(ui->fruitPointers[2]->transform()))
        << "the third marker pulses as the last slice lands";
    EXPECT_TRUE(plate->filled());
    // The count runs over the whole plate and does not start again with each zone.
    EXPECT_EQ(plate->slicesLanded, 6 + 12 + 18);
}

TEST_F(PlateFlowTest, TheLastZoneBurstsIntoAHundredCoinsAndTheActionCompletesFourSecondsLater) {
    // Raised from the fixture's 0.5 s. The ten rings take 0.9 s to appear, so with the shorter
    // flight the early coins would land during the burst and the counts below would come out too
    // low.
    coinTemplate->flyDuration = 2.0f; // none lands while the burst is still spawning
    StartDecorating();
    PlateZone* last = plate->plateZones[2].get();
    // Returns on the first frame in which the zone is filled, which is time zero for all the waits
    // that follow.
    ASSERT_TRUE(StepUntil([&] { return last->filled(); }, 60.0));
    EXPECT_TRUE(
        engine::Tween::IsTweening(level.ui->decorationProgressBar_Img->transform()->parent()))
        << "the queue and bar shrink away at once";
    EXPECT_TRUE(engine::Tween::IsTweening(level.ui->fruitOrder.back()->transform()));

    // The first ring of ten comes at once, around a centre just above the plate.
    ASSERT_EQ(Coins().size(), 10u);
    const engine::Vector3 centre = plate->transform()->position() + engine::vec3::up * 0.3f;
    for (Coin* coin : Coins())
        EXPECT_NEAR(engine::Distance(coin->transform()->position(), centre), 0.7f, 1e-4f);
    // Then a ring every 0.1 s.
    for (int wave = 2; wave <= 10; ++wave) {
        // The tenth ring appears 0.9 s after the zone was filled, bringing the total to 100.
        StepSeconds(0.1);
        EXPECT_EQ(Coins().size(), static_cast<std::size_t>(10 * wave)) << "wave " << wave;
    }
    StepSeconds(0.5);
    EXPECT_EQ(Coins().size(), 100u) << "no more than ten waves";
    // At 1.4 s no coin has finished its 2 s flight, so the player still has the 200 coins of the
    // start.
    EXPECT_EQ(game->coinAmount, 200);

    StepSeconds(1.0); // 2.4 s: the coins land over the next second
    // The first ring left at 0 s and arrived at 2 s; the reward of 1000 is paid once and in full,
    // not shared out among the coins.
    EXPECT_EQ(game->coinAmount, 1200) << "the first coin to arrive pays the level's reward";
    StepSeconds(1.0);
    // The last ring left at 0.9 s and lands at 2.9 s, so at 3.4 s none is left.
    EXPECT_TRUE(Coins().empty()) << "every coin has landed";
    EXPECT_EQ(game->coinAmount, 1200) << "the later coins pay nothing";
    EXPECT_EQ(level.actions->currentActionSerial, 0);
    StepSeconds(0.45); // 3.85 s after the zone was filled
    EXPECT_EQ(level.actions->currentActionSerial, 0);
    // Moves from 3.85 s to 4.05 s, so the two checks close in on the 4 s mark from either side.
    StepSeconds(0.2);
    EXPECT_EQ(level.actions->currentActionSerial, 1) << "ActionCompleted 4 s after";
}

TEST_F(PlateFlowTest, CoinsAimAtTheCounterIconOnThePlaneThroughThePlate) {
    // Moved off z = 0 so that a target on the plate's own plane can be told from one on a plane
    // through the world origin.
    plate->transform()->SetPosition({0.0f, 0.0f, 0.5f});
    const engine::Vector3 target = plate->CoinTarget();
    EXPECT_NEAR(target.z, 0.5f, 1e-4f);
    // Projects the world target back through the camera: it must land on the icon's pixel, within
    // half a pixel for rounding.
    const engine::Vector3 onScreen = engine::Camera::main()->WorldToScreenPoint(target);
    const engine::Vector2 icon = level.ui->coin_Img->rectTransform()->screenPosition();
    EXPECT_NEAR(onScreen.x, icon.x, 0.5f);
    EXPECT_NEAR(onScreen.y, icon.y, 0.5f);
    EXPECT_NEAR(icon.x, 540.0f + 400.0f, 1e-3f);
}

} // namespace
} // namespace kitchentest
