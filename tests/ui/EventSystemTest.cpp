// Pointer events from scripted input: which element receives them (topmost raycast target,
// handlers found up the hierarchy), enter and exit along the hovered chain, clicks, and what
// the event system reports about the press.
#include "engine/ui/EventSystem.h"

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using Journal = std::vector<std::string>;

// Tests work by queueing pointer events with Pointer, letting Step deliver them, then comparing
// journal_, where recorders made by MakeTarget write "name.Event" in delivery order. The canvas is
// built in the constructor, so it exists before a test body runs. Its centre is pixel (540, 960)
// at the reference size, which puts a target at {-200, 0} around (340, 960).
class EventSystemTest : public UiTest {
protected:
    EventSystemTest() { canvas_ = MakeCanvas(); }

    Transform* root() { return canvas_->transform(); }
    EventSystem& events() { return world_.GetService<EventSystem>(); }

    Canvas* canvas_ = nullptr;
};

// The same press at the button's own screen point, whatever the screen.
class ButtonClickTest : public EventSystemTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

// The tap point comes from the element's own layout, so the test holds for differing sizes and
// shapes. At 720x1280 the scale is 2/3 and the button's centre, 300 units above the bottom edge,
// lands at pixel (360, 200).
TEST_P(ButtonClickTest, APressOnTheButtonClicksItExactlyOnce) {
    // The fixture's constructor has already made the canvas, so the new size must reach a canvas
    // that exists.
    Screen::Set(GetParam().first, GetParam().second);
    RectTransform* rt = MakeElement("next", root(), {0.5f, 0.0f}, {0, 300}, {560, 160});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    Step();
    Tap(rt->screenPosition());
    // Frames without new input must not repeat the click, hence the extra steps before counting.
    Step(3);
    EXPECT_EQ(clicks, 1);
    Tap(rt->screenPosition() + Vector2(0, 200)); // above the button
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonClickTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280},
                                           std::pair{1080, 2400}),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the sizes are joined with an "x", as in 1080x1920.
                             return std::to_string(p.param.first) + "x" +
                                    std::to_string(p.param.second);
                         });

// The panel covers 190..490 x 810..1110 and the icon 290..390 x 910..1010, so y 1060 is on the
// panel but above the icon.
TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredChain) {
    PointerRecorder* panel = MakeTarget("panel", root(), {-200, 0}, {300, 300});
    MakeTarget("icon", panel->transform(), {0, 0}, {100, 100});
    MakeTarget("other", root(), {200, 0}, {100, 100});

    Pointer(InputEventType::PointerMove, {340, 1060}); // panel only
    Step();
    // Moving onto a child keeps its parent hovered: the journal gains icon.Enter and no
    // panel.Exit.
    Pointer(InputEventType::PointerMove, {340, 960}); // the icon inside the panel
    Step();
    Pointer(InputEventType::PointerMove, {740, 960}); // the other element
    Step();
    Pointer(InputEventType::PointerMove, {100, 100}); // nothing
    Step();
    // On leaving, the exits run from the innermost element outwards, and they come before the new
    // element's Enter.
    EXPECT_EQ(journal_, (Journal{"panel.Enter", "icon.Enter", "icon.Exit", "panel.Exit",
                                 "other.Enter", "other.Exit"}));
    EXPECT_EQ(events().hoveredObject(), nullptr);
}

// The area spans y 760 to 1160, so 1500 is off it and 1000 is back on it. Sliding off sends Exit
// but does not cancel the press, which is why the release still gives both Up and Click.
TEST_F(EventSystemTest, AHeldPointerSlidingOffAndBackEntersAgain) {
    PointerRecorder* area = MakeTarget("area", root(), {0, 0}, {400, 400});
    Pointer(InputEventType::PointerDown, {540, 960});
    Step();
    Pointer(InputEventType::PointerMove, {540, 1500});
    Step();
    Pointer(InputEventType::PointerMove, {540, 1000});
    Step();
    EXPECT_TRUE(area->last.pressed);
    Pointer(InputEventType::PointerUp, {540, 1000});
    Step();
    EXPECT_EQ(journal_, (Journal{"area.Enter", "area.Down", "area.Exit", "area.Enter", "area.Up",
                                 "area.Click"}));
}

// Siblings of the same size overlap completely here, so only their order decides: the later one is
// drawn over the earlier one and takes the pointer.
TEST_F(EventSystemTest, TheTopmostTargetWins) {
    MakeTarget("back", root(), {0, 0}, {300, 300});
    PointerRecorder* front = MakeTarget("front", root(), {0, 0}, {300, 300});
    Tap({540, 960});
    EXPECT_EQ(journal_, (Journal{"front.Enter", "front.Down", "front.Up", "front.Click"}));

    // Drawn first, hit last.
    journal_.clear();
    // The earlier tap left the pointer hovering over "front". The reorder alone sends nothing in
    // this test; the next press looks up the target again, so front.Exit and back.Enter precede
    // back.Down.
    front->transform()->SetAsFirstSibling();
    Pointer(InputEventType::PointerDown, {540, 960});
    Step();
    EXPECT_EQ(journal_, (Journal{"front.Exit", "back.Enter", "back.Down"}));
}

// Canvas order is compared before the order of elements, so "popup" wins although "hud" was
// created after it.
TEST_F(EventSystemTest, HigherSortOrderCanvasesAreOnTop) {
    Canvas* overlay = MakeCanvas("Overlay", 5);
    MakeTarget("popup", overlay->transform(), {0, 0}, {300, 300});
    MakeTarget("hud", root(), {0, 0}, {300, 300}); // made later, but on the lower canvas
    Pointer(InputEventType::PointerDown, {540, 960});
    Step();
    EXPECT_EQ(journal_, (Journal{"popup.Enter", "popup.Down"}));

    journal_.clear();
    // Lowering the canvas in mid-press separates the two roles: Up still goes to the popup that
    // took the press, while the hover moves to "hud". The popup gets no Click because it is no
    // longer the element under the pointer.
    overlay->sortingOrder = -1;
    Pointer(InputEventType::PointerUp, {540, 960});
    Step();
    EXPECT_EQ(journal_, (Journal{"popup.Up", "popup.Exit", "hud.Enter"}));
}

// Three elements cover "below", and each is ruled out in its own way: raycastTarget off, object
// inactive, Image disabled.
TEST_F(EventSystemTest, OnlyEnabledRaycastTargetsOnActiveObjectsAreHit) {
    MakeTarget("below", root(), {0, 0}, {300, 300});
    PointerRecorder* label = MakeTarget("label", root(), {0, 0}, {300, 300});
    label->GetComponent<Image>()->raycastTarget = false;
    PointerRecorder* hidden = MakeTarget("hidden", root(), {0, 0}, {300, 300});
    hidden->gameObject()->SetActive(false);
    PointerRecorder* disabled = MakeTarget("disabled", root(), {0, 0}, {300, 300});
    disabled->GetComponent<Image>()->SetEnabled(false);

    Tap({540, 960});
    EXPECT_EQ(journal_, (Journal{"below.Enter", "below.Down", "below.Up", "below.Click"}));
    std::vector<Graphic*> hits;
    // The tap shows only who wins. The full hit list shows that the other three are left out
    // altogether and not just ranked lower.
    events().RaycastAll({540, 960}, hits);
    // An assertion that stops the test, because hits[0] is read next.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->name(), "below");
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheHierarchy) {
    RectTransform* rt = MakeElement("button", root(), {0.5f, 0.5f}, {0, 0}, {400, 120});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    RectTransform* label = MakeElement("label", rt->transform(), {0.5f, 0.5f}, {0, 0}, {300, 80});
    label->gameObject()->AddComponent<Text>()->text = "NEXT";

    Tap({540, 960}); // lands on the label, a raycast target without handlers
    EXPECT_EQ(clicks, 1);
    // The hovered object is the element actually hit, not the ancestor whose handler took the
    // click.
    EXPECT_EQ(events().hoveredObject(), label->gameObject());
}

// "a" spans x 240 to 440 and "b" 640 to 840. The release arrives over "b" with no move before it,
// so one event has to finish the press on "a" and then shift the hover.
TEST_F(EventSystemTest, UpGoesToThePressedElementAndClicksOnlyOverIt) {
    PointerRecorder* a = MakeTarget("a", root(), {-200, 0}, {200, 200});
    MakeTarget("b", root(), {200, 0}, {200, 200});
    Pointer(InputEventType::PointerDown, {340, 960});
    Step();
    EXPECT_EQ(events().pressedObject(), a->gameObject());
    // Both queries give the same object here because the handler sits on the element that was hit.
    EXPECT_EQ(events().pressHandler(), a->gameObject());
    Pointer(InputEventType::PointerUp, {740, 960});
    Step();
    EXPECT_EQ(journal_, (Journal{"a.Enter", "a.Down", "a.Up", "a.Exit", "b.Enter"}));
    EXPECT_EQ(a->received["Up"].pointerPress, a->gameObject());
    // The press position stays where the finger went down, while position follows the release; a
    // handler can compare the two.
    EXPECT_EQ(a->received["Up"].pressPosition, Vector2(340, 960));
    EXPECT_EQ(a->received["Up"].position, Vector2(740, 960));
    EXPECT_EQ(events().pressedObject(), nullptr);
}

// Both events are queued before a single Step, so they must be handled one by one in order.
// Looking only at the final pointer state would lose the tap.
TEST_F(EventSystemTest, DownAndUpInOneFrameBothArrive) {
    MakeTarget("t", root(), {0, 0}, {200, 200});
    Pointer(InputEventType::PointerDown, {540, 960});
    Pointer(InputEventType::PointerUp, {540, 960});
    Step();
    EXPECT_EQ(journal_, (Journal{"t.Enter", "t.Down", "t.Up", "t.Click"}));
}

// The target spans 440..640 x 860..1060, far from (100, 100). A press that began on nothing has no
// element to receive Up or Click, so the release over the target brings only Enter.
TEST_F(EventSystemTest, APressOutsideTheInterfaceIsNotOverIt) {
    MakeTarget("t", root(), {0, 0}, {200, 200});
    Pointer(InputEventType::PointerDown, {100, 100});
    Step();
    EXPECT_FALSE(events().IsPointerOverGameObject());
    EXPECT_EQ(events().pressedObject(), nullptr);
    Pointer(InputEventType::PointerUp, {540, 960}); // released over the target: no click
    Step();
    EXPECT_EQ(journal_, (Journal{"t.Enter"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    PointerRecorder* first = MakeTarget("t", root(), {0, 0}, {200, 200});
    first->throwOn = "Down";
    // A second recorder on the same object is the one that must still be called after the first
    // throws.
    first->gameObject()->AddComponent<PointerRecorder>();
    Tap({540, 960});
    EXPECT_EQ(
        log.Count(LogType::Error, "PointerRecorder.OnPointerDown: recorder failed on purpose"), 1);
    // Two Down entries mean that the failing recorder writes its entry before it throws. The press
    // survives the exception too, since both recorders go on to get Up and Click.
    EXPECT_EQ(journal_, (Journal{"t.Enter", "t.Enter", "t.Down", "t.Down", "t.Up", "t.Up",
                                 "t.Click", "t.Click"}));
}

// The target itself stays enabled; switching off its canvas is enough to hide it from the pointer.
TEST_F(EventSystemTest, ADisabledCanvasIsNotHit) {
    MakeTarget("t", root(), {0, 0}, {200, 200});
    canvas_->SetEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(EventSystem::current(), &events());
}

} // namespace
} // namespace uitest
