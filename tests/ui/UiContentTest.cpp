// An interface authored as content: every toolkit type loads by name with its fields, and the
// loaded tree lays out, draws and answers the pointer.
#include "UiTestSupport.h"
#include "engine/content/ContentFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

#include <nlohmann/json.hpp>

namespace uitest {
namespace {

// Loads this JSON into a world and checks it at two levels: the fields that reach the components,
// and the drawing and clicking of the live tree. The fixture's constructor registers the types,
// loads the objects, activates the roots and keeps the canvas, so each test starts with a running
// panel. Enums are written as numbers here, so renumbering one changes what the content means.
constexpr const char* PANEL = R"({"objects": [
  {"id": "canvas", "components": [
    {"type": "RectTransform"},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}},
    {"type": "Canvas", "fields": {"sortingOrder": 2}}]},
  {"id": "next", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300],
                                         "sizeDelta": [560, 160]}},
    {"type": "Image", "fields": {"color": "#3BB54A", "cornerRadius": 48, "sprite": {"border": [1, 2, 3, 4]}}},
    {"type": "Shadow", "fields": {"effectDistance": [0, -8]}},
    {"type": "Button", "fields": {"colors": {"pressedColor": "#808080FF", "fadeDuration": 0}}}]},
  {"id": "label", "parent": "next", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Text", "fields": {"text": "NEXT", "fontSize": 64, "fontStyle": 1, "alignment": 4,
                                "raycastTarget": false}}]},
  {"id": "sound", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200]}},
    {"type": "Image", "fields": {"imageType": 3, "fillMethod": 0, "fillOrigin": 1, "fillAmount": 0.25}},
    {"type": "Toggle", "fields": {"isOn": false, "graphic": "check", "interactable": true}}]},
  {"id": "check", "parent": "sound", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
]})";

class UiContentTest : public UiTest {
protected:
    UiContentTest() {
        // Types have to be registered before loading, because the content names its components by
        // string.
        RegisterUiTypes();
        std::string error;
        std::vector<GameObject*> roots;
        if (!ContentFile::LoadObjects(world_, Json::parse(PANEL), "scenes/panel.json",
                                      world_.activeScene().handle, roots, error))
            throw std::runtime_error(error);
        // Activation follows once the whole tree is loaded, so a component that refers to another
        // object, as the toggle does to "check", finds it in place.
        for (GameObject* root : roots)
            world_.Activate(root);
        canvas_ = roots.at(0)->GetComponent<Canvas>();
    }

    // Gives null both when the object is missing and when it lacks the component. Most callers use
    // the result directly, so a wrong name crashes the test instead of failing an expectation.
    template <class T> T* Find(std::string_view name) {
        GameObject* o = world_.Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(UiContentTest, AuthoredFieldsArrive) {
    ASSERT_NE(canvas_, nullptr);
    EXPECT_EQ(canvas_->sortingOrder, 2);
    const auto* rt = Find<RectTransform>("next");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 300));
    EXPECT_EQ(rt->sizeDelta, Vector2(560, 160));
    const auto* image = Find<Image>("next");
    // The middle pair of #3BB54A is green: 0xB5 is 181, or about 0.71 as a float.
    EXPECT_NEAR(image->color.g, 0xB5 / 255.0f, 1e-6f);
    EXPECT_EQ(image->sprite.border, Vector4(1, 2, 3, 4));
    EXPECT_EQ(Find<Button>("next")->colors.pressedColor,
              Color(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1));
    const auto* text = Find<Text>("label");
    // The authored 1 arrives as Bold, and the alignment 4 as MiddleCenter.
    EXPECT_EQ(text->fontStyle, FontStyle::Bold);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget);
    const auto* fill = Find<Image>("sound");
    EXPECT_EQ(fill->imageType, ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(fill->fillOrigin, 1);
    const auto* toggle = Find<Toggle>("sound");
    EXPECT_FALSE(toggle->isOn());
    // "check" comes after "sound" in the content, so the reference has to resolve to an object
    // declared later.
    EXPECT_EQ(toggle->graphic.get(), Find<Image>("check"));
    EXPECT_EQ(toggle->graphic->tint().a, 0.0f)
        << "an off toggle hides its check mark from the start";
}

TEST_F(UiContentTest, TheLoadedPanelDrawsAndClicks) {
    // The screen changes after loading, so the canvas has to rescale: matched to the height it
    // becomes 1280 / 1920 = 2/3, and the button's offset of 300 units becomes 200 pixels.
    Screen::Set(720, 1280);
    const UiDrawList& list = canvas_->BuildDrawList();
    int textCalls = 0;
    // Text draws from coverage alone and images do not, so counting alpha-only calls counts the
    // text batches.
    for (const UiDrawCall& call : list.calls)
        textCalls += call.alphaOnly ? 1 : 0;
    EXPECT_EQ(textCalls, 1);

    int clicks = 0;
    Find<Button>("next")->onClick.Subscribe([&] { ++clicks; });
    // The label fills the button but is no raycast target, so a tap on it reaches the button
    // underneath.
    Tap(Find<RectTransform>("label")->screenPosition());
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace uitest
