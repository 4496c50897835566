// Buttons and toggles driven by scripted taps: clicks, interactable, the press tint and its
// fade, the toggle's state, event and check mark.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

// Runs real widgets through the whole input path: a scripted pointer event is queued, a world
// frame polls it, and the test reads the widget's state, events and tint. Every widget made here
// sits at the canvas centre, so one tap position serves them all and later ones cover earlier
// ones. Tests that compare tints right after a tap set the fade to zero; the fade test counts
// frames instead.
class SelectableTest : public UiTest {
protected:
    SelectableTest() { canvas_ = MakeCanvas(); }

    template <class T> T* Make(const char* name) {
        RectTransform* rt =
            MakeElement(name, canvas_->transform(), {0.5f, 0.5f}, {0, 0}, {400, 160});
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<T>();
    }

    // The canvas scale is 1 on the fixture's 1080x1920 screen, so canvas units and pixels agree
    // here.
    static constexpr Vector2 CENTRE{540, 960};
    Canvas* canvas_ = nullptr;
};

TEST_F(SelectableTest, ToggleFlipsOnClickAndRaisesItsEvent) {
    auto* toggle = Make<Toggle>("sound");
    RectTransform* mark = MakeElement("check", toggle->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    toggle->graphic = mark->gameObject()->AddComponent<Image>();
    toggle->colors.fadeDuration = 0.0f;
    std::vector<bool> changes;
    toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Step();
    ASSERT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic->tint().a, 1.0f);

    Tap(CENTRE);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->graphic->tint().a, 0.0f); // check mark hidden
    Tap(CENTRE);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic->tint().a, 1.0f);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // Setting the current value is silent, and so is the WithoutNotify call that does change it,
    // so the count stays at two.
    toggle->SetIsOn(true); // no change, no event
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SelectableTest, NothingHappensWhileNotInteractable) {
    auto* button = Make<Button>("retry");
    auto* toggle = Make<Toggle>("music"); // on top of the button
    button->colors.fadeDuration = toggle->colors.fadeDuration = 0.0f;
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    toggle->SetInteractable(false);
    Tap(CENTRE); // the toggle takes the press, and ignores it
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(toggle->target()->tint(), toggle->colors.disabledColor);

    // With the toggle gone the button takes the tap itself, so zero clicks now shows its own
    // interactable flag at work.
    toggle->gameObject()->SetActive(false);
    button->SetInteractable(false);
    Tap(CENTRE);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(CENTRE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, ButtonTintsByStateAndFadesOnRealTime) {
    auto* button = Make<Button>("next");
    const ColorBlock& c = button->colors;
    Graphic* image = button->target();
    ASSERT_EQ(image, button->GetComponent<Image>());
    Step();
    EXPECT_EQ(image->tint(), c.normalColor);

    world_.time().timeScale = 0.0f; // a paused game still animates its interface
    Pointer(InputEventType::PointerDown, CENTRE);
    Step();
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    // One frame is 1/60 s, too short to finish the fade, so red lies strictly between the two
    // colours. Ten more frames, about 0.17 s, complete it.
    EXPECT_LT(image->tint().r, 1.0f);
    EXPECT_GT(image->tint().r, c.pressedColor.r);
    Step(10);
    EXPECT_EQ(image->tint(), c.pressedColor);

    Pointer(InputEventType::PointerUp, CENTRE);
    Step(10);
    // The pointer is released but still over the button, so it goes to Highlighted. Only the move
    // to (10, 10), outside the 400x160 rect, returns it to Normal.
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    EXPECT_EQ(image->tint(), c.highlightedColor);
    Pointer(InputEventType::PointerMove, {10, 10});
    Step(10);
    EXPECT_EQ(button->currentState(), SelectionState::Normal);
    EXPECT_EQ(image->tint(), c.normalColor);
    EXPECT_EQ(image->vertexColor(), image->color); // the authored colour is never changed
}

} // namespace
} // namespace uitest
