// The small shell components: the level canvas's minimise section, trigger-volume overlap
// lists, persistent items and the scrolling backdrop.
#include "ShellTestSupport.h"

#include "shell/InLevelCanvasManager.h"
#include "shell/OverlapDetection.h"
#include "shell/PersistentItem.h"
#include "shell/ScrollRepeater.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"

namespace shelltest {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;

// -- In-level canvas ------------------------------------------------------------------------

class LevelCanvasTest : public ShellTest {
protected:
    // The initial part stays active as created and the later one is switched off, so the swap
    // shows on both objects.
    LevelCanvasTest() {
        initial = world.CreateGameObject("initial");
        later = world.CreateGameObject("later");
        later->SetActive(false);
        button = world.CreateGameObject("minimise")->AddComponent<engine::Button>();
        canvas = AddAuthored<InLevelCanvasManager>(world.CreateGameObject("LevelCanvas"), [this](InLevelCanvasManager& m) {
            m.miniModInitialPart = initial;
            m.miniModLaterPart = later;
            m.miniModMinimizeButton = button;
        });
    }

    GameObject* initial = nullptr;
    GameObject* later = nullptr;
    engine::Button* button = nullptr;
    InLevelCanvasManager* canvas = nullptr;
};

TEST_F(LevelCanvasTest, MinimisingRaisesTheActionThenSwapsTheParts) {
    // Records the later part's flag at each raise, so one comparison checks both the count and the
    // moment. {false} means one raise with the later part still off; a raise after the swap would
    // give {true}, and a second raise would add a second element.
    std::vector<bool> laterActiveWhenRaised;
    canvas->onMiniAction.Subscribe([&] { laterActiveWhenRaised.push_back(later->activeSelf()); });
    button->onClick.Invoke();
    EXPECT_EQ(laterActiveWhenRaised, std::vector<bool>{false}) << "raised once, before the swap";
    EXPECT_FALSE(initial->activeSelf());
    EXPECT_TRUE(later->activeSelf());

    // The click left the later part active, so this call has something to turn off.
    canvas->LoadContinue(false);
    EXPECT_FALSE(later->activeSelf());
}

TEST_F(LevelCanvasTest, ADisabledCanvasIgnoresTheButton) {
    int raised = 0;
    canvas->onMiniAction.Subscribe([&] { ++raised; });
    // The first click must be lost and the second one counted, so the total is 1. A total of 2
    // would mean that the disabled canvas still listened or that enabling hooked the button twice;
    // 0 would mean that enabling did not hook it again.
    canvas->SetEnabled(false);
    button->onClick.Invoke();
    canvas->SetEnabled(true);
    button->onClick.Invoke();
    EXPECT_EQ(raised, 1);
}

// -- Overlap detection ------------------------------------------------------------------------

class OverlapTest : public ShellTest {
protected:
    // The zone sits around the origin. A ball of radius 0.25 at x = 5 reaches down only to x =
    // 4.75, well clear of it, while one at the origin lies inside. The detector is added last,
    // when the trigger collider and the body it works with are already on the object.
    OverlapTest() {
        engine::RegisterPhysicsTypes();
        GameObject* zone = world.CreateGameObject("zone");
        zone->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f));
        zone->GetComponent<engine::BoxCollider>()->SetTrigger(true);
        body = zone->AddComponent<engine::Rigidbody>();
        detector = zone->AddComponent<OverlapDetection>();
    }
    // Returns the collider and not the object, because the detector's list holds colliders and the
    // tests compare them by pointer. The ball has no rigidbody of its own; the one in the pair
    // belongs to the zone.
    engine::SphereCollider* MakeBall(const std::string& name, const Vector3& position) {
        GameObject* ball = world.CreateGameObject(name);
        ball->transform()->SetPosition(position);
        auto* collider = ball->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.25f);
        return collider;
    }

    engine::Rigidbody* body = nullptr;
    OverlapDetection* detector = nullptr;
};

TEST_F(OverlapTest, TheVolumeIsKinematicAndListsTheCollidersInside) {
    EXPECT_TRUE(body->isKinematic());
    engine::SphereCollider* ball = MakeBall("ball", {5, 0, 0});
    Step(1, 0.02);
    EXPECT_FALSE(detector->IsOverLapping());

    // Moving the transform alone is not expected to change the list. The step after the move lets
    // physics find the new overlap and report it to the detector.
    ball->transform()->SetPosition({0, 0, 0});
    Step(1, 0.02);
    ASSERT_EQ(detector->items.size(), 1u);
    EXPECT_EQ(detector->items[0].get(), ball);

    ball->transform()->SetPosition({5, 0, 0});
    Step(1, 0.02);
    EXPECT_FALSE(detector->IsOverLapping());
}

TEST_F(OverlapTest, AColliderThatEntersTwiceNeedsTwoExits) {
    // Both balls stay outside the zone and no frame is stepped, so physics adds no events of its
    // own and the list holds just what the direct calls below put there.
    engine::SphereCollider* ball = MakeBall("ball", {5, 0, 0});
    engine::SphereCollider* other = MakeBall("other", {6, 0, 0});
    // The list grows to ball, other, ball. The first exit takes the front entry and leaves other,
    // ball; the second leaves other; the third finds no ball and changes nothing.
    detector->OnTriggerEnter(ball);
    detector->OnTriggerEnter(other);
    detector->OnTriggerEnter(ball);
    detector->OnTriggerExit(ball);
    ASSERT_EQ(detector->items.size(), 2u);
    EXPECT_EQ(detector->items[0].get(), other) << "the first occurrence goes";
    EXPECT_EQ(detector->items[1].get(), ball);
    detector->OnTriggerExit(ball);
    detector->OnTriggerExit(ball); // not inside any more: nothing to remove
    ASSERT_EQ(detector->items.size(), 1u);
    EXPECT_EQ(detector->items[0].get(), other);
}

// -- Persistent items -------------------------------------------------------------------------

PersistentItem* MakeItem(engine::World& world, const std::string& name, const std::string& id) {
    // An empty id leaves persistenceID alone, so the item keeps the identifier it was given on
    // creation.
    return AddAuthored<PersistentItem>(world.CreateGameObject(name), [&](PersistentItem& p) {
        if (!id.empty()) p.persistenceID = id;
    });
}

TEST_F(ShellTest, TheFirstItemOfAnIdentifierSurvivesAndALaterOneGoes) {
    PersistentItem* first = MakeItem(world, "first", "music");
    LoadEmptyScene();
    ASSERT_TRUE(engine::Ref<PersistentItem>(first));

    // A duplicate must outlive its own creation, since gameObject() is still called on it here;
    // its destruction is expected only by the end of the next Step. The Ref turns false once the
    // object is gone, which a raw pointer could not show.
    engine::Ref<GameObject> second(MakeItem(world, "second", "music")->gameObject());
    engine::Ref<GameObject> other(MakeItem(world, "other", "lights")->gameObject());
    Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(other);
    // The duplicate must not replace the first item's entry while it registers or while it is
    // destroyed.
    EXPECT_EQ(PersistentItem::dic.at("music").get(), first);
}

TEST_F(ShellTest, EveryNewItemHasItsOwnIdentifier) {
    PersistentItem* a = MakeItem(world, "a", "");
    PersistentItem* b = MakeItem(world, "b", "");
    EXPECT_NE(a->persistenceID, b->persistenceID);
    // A tick count since the year 1: 18 digits for any date of this century.
    EXPECT_EQ(a->persistenceID.size(), 18u) << a->persistenceID;
    // Counts on the registry being empty at the start, which the fixture's reset provides.
    EXPECT_EQ(PersistentItem::dic.size(), 2u);
}

TEST_F(ShellTest, ActivateChildrenSwitchesTheDirectChildrenOfARegisteredItem) {
    PersistentItem* item = MakeItem(world, "hud", "hud");
    GameObject* child = world.CreateGameObject("child", item->transform());
    GameObject* grandchild = world.CreateGameObject("grandchild", child->transform());

    // The second argument is the active state to set, the third asks for an error when the
    // identifier is unknown. With true there, the error count of 0 at the end also shows that both
    // calls found the item.
    PersistentItem::ActivateChildren("hud", false, true);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(grandchild->activeSelf()) << "only direct children are switched";
    PersistentItem::ActivateChildren("hud", true, true);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ShellTest, AnUnknownIdentifierIsReportedOnlyWhenAsked) {
    // The two calls differ only in the last argument, so the error counted after the second one
    // comes from that flag.
    PersistentItem::ActivateChildren("missing", true, false);
    EXPECT_EQ(log.Count(LogType::Error, "Item NotFound"), 0);
    PersistentItem::ActivateChildren("missing", true, true);
    EXPECT_EQ(log.Count(LogType::Error, "Item NotFound"), 1);
}

// -- Scroll repeater --------------------------------------------------------------------------

struct ScrollCase {
    int frames; // of a quarter second each
    // An offset from the starting x of 10, not a position.
    float expectedX;
};

class ScrollTest : public ShellTest, public ::testing::WithParamInterface<ScrollCase> {};

// Speed and length are left at the component's defaults, which the cases pin at 1 unit per second
// and 100 units. 400 frames are 100 s and end at exactly -100, not yet wrapped. 401 frames are
// 100.25 s and end at -0.25, so the wrap takes off one length and keeps the overshoot.
TEST_P(ScrollTest, TheTargetMovesLeftAndWrapsAfterOneLength) {
    GameObject* backdrop = world.CreateGameObject("backdrop");
    // A start away from the origin shows that the wrap is relative to where the target began; the
    // y of 2 shows that only x is scrolled.
    backdrop->transform()->SetPosition({10, 2, 0});
    AddAuthored<ScrollRepeater>(world.CreateGameObject("scroller"),
                                [&](ScrollRepeater& s) { s.scrollTarget = backdrop->transform(); });
    Step(GetParam().frames, 0.25);
    const Vector3 p = backdrop->transform()->position();
    // The tolerance leaves room for float rounding collected over as many as 404 frames.
    EXPECT_NEAR(p.x, 10.0f + GetParam().expectedX, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

// The first frame starts the component (Start, then Update in the same frame), so n frames
// scroll n quarter seconds.
INSTANTIATE_TEST_SUITE_P(Times, ScrollTest,
                         ::testing::Values(ScrollCase{4, -1.0f}, ScrollCase{200, -50.0f}, ScrollCase{400, -100.0f},
                                           ScrollCase{401, -0.25f}, ScrollCase{404, -1.0f}));

} // namespace
} // namespace shelltest
