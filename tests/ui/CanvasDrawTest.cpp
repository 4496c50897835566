// What canvases hand the renderer: draw lists in hierarchy order, nothing for inactive objects
// or disabled graphics, batching by texture, effects, rounded and filled images, and the
// draw sources sorted by canvas order.
#include "UiTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

class CanvasDrawTest : public UiTest {
protected:
    // Each case starts with one canvas, and the images it makes hang below it directly or through
    // another element.
    CanvasDrawTest() { canvas_ = MakeCanvas(); }

    // With the defaults, a 100 by 100 image sits in the middle of the canvas. On a screen of 1080
    // by 1920 that covers x from 490 to 590 and y from 910 to 1010.
    Image* MakeImage(const char* name, Transform* parent, Color color, Vector2 position = {0, 0},
                     Vector2 size = {100, 100}) {
        RectTransform* rt = MakeElement(name, parent, {0.5f, 0.5f}, position, size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }

    std::vector<Color> QuadColors(const UiDrawList& list) const {
        std::vector<Color> colors;
        // A quad has four vertices, so reading every fourth one gives one colour per quad in
        // drawing order. This suits quads of a single colour.
        for (std::size_t i = 0; i < list.vertices.size(); i += 4)
            colors.push_back(list.vertices[i].color);
        return colors;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(CanvasDrawTest, ElementsDrawInHierarchyOrder) {
    Image* parent = MakeImage("parent", canvas_->transform(), RED);
    MakeImage("child", parent->transform(), GREEN);
    MakeImage("sibling", canvas_->transform(), BLUE);
    const UiDrawList& list = canvas_->BuildDrawList();
    EXPECT_EQ(QuadColors(list), (std::vector<Color>{RED, GREEN, BLUE}));
    ASSERT_EQ(list.calls.size(), 1u); // all untextured: one call
    EXPECT_EQ(list.calls[0].texture, nullptr);
    // Three quads of two triangles each: 3 * 6 = 18 indices.
    EXPECT_EQ(list.calls[0].indexCount, 18u);
    // Vertices 0 and 2 of a quad are its bottom-left and top-right corners. Later cases measure
    // widths from the same pair.
    EXPECT_EQ(list.vertices[0].position, Vector2(490, 910)); // pixels from the bottom-left
    EXPECT_EQ(list.vertices[2].position, Vector2(590, 1010));
}

TEST_F(CanvasDrawTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    Image* parent = MakeImage("panel", canvas_->transform(), RED);
    MakeImage("child", parent->transform(), GREEN);
    Image* off = MakeImage("off", canvas_->transform(), BLUE);
    // Active and enabled but with zero alpha, so it too must add no vertices.
    MakeImage("clear", canvas_->transform(), Color(1, 1, 1, 0));
    off->SetEnabled(false);
    // Deactivating the object hides its whole subtree, whereas disabling the graphic further down
    // hides just that one image.
    parent->gameObject()->SetActive(false);
    EXPECT_TRUE(canvas_->BuildDrawList().vertices.empty());

    parent->gameObject()->SetActive(true);
    parent->SetEnabled(false); // the child still draws
    EXPECT_EQ(QuadColors(canvas_->BuildDrawList()), (std::vector<Color>{GREEN}));
}

TEST_F(CanvasDrawTest, TexturesSplitDrawCallsInOrder) {
    MakeImage("back", canvas_->transform(), RED);
    auto* text = MakeElement("label", canvas_->transform(), {0.5f, 0.5f}, {0, 0}, {400, 100})
                     ->gameObject()
                     ->AddComponent<Text>();
    text->text = "Hi";
    MakeImage("front", canvas_->transform(), BLUE);
    const UiDrawList& list = canvas_->BuildDrawList();
    // The two images are both untextured, but the label lies between them, and merging them would
    // change what covers what. So they stay in separate calls.
    ASSERT_EQ(list.calls.size(), 3u);
    EXPECT_FALSE(list.calls[0].alphaOnly);
    EXPECT_TRUE(list.calls[1].alphaOnly);
    // One quad for each of the two letters, 2 * 6 indices.
    EXPECT_EQ(list.calls[1].indexCount, 12u);
    EXPECT_EQ(list.calls[2].texture, nullptr);
    // The calls share one index buffer and follow each other in it: 6 indices of the back image,
    // then 12 of the text.
    EXPECT_EQ(list.calls[2].firstIndex, 6u + 12u);
}

TEST_F(CanvasDrawTest, ShadowAndOutlineDrawCopiesBehind) {
    Image* image = MakeImage("card", canvas_->transform(), RED);
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance = {4, -6};
    const UiDrawList& withShadow = canvas_->BuildDrawList();
    EXPECT_EQ(QuadColors(withShadow), (std::vector<Color>{shadow->effectColor, RED}));
    // The shadow's quad comes first, as vertices 0 to 3, and the image's own follows from 4.
    // Comparing their first vertices gives the offset. These checks come before the next build
    // because withShadow is a reference to the canvas's list.
    EXPECT_EQ(withShadow.vertices[0].position, withShadow.vertices[4].position + Vector2(4, -6));

    shadow->SetEnabled(false);
    image->gameObject()->AddComponent<Outline>();
    // Eight outline copies and the image itself; the disabled shadow adds nothing.
    EXPECT_EQ(canvas_->BuildDrawList().vertices.size(), 9u * 4u);
}

TEST_F(CanvasDrawTest, RoundedImagesAreSlicedFromACrispGeneratedSprite) {
    Screen::Set(720, 1280); // canvas scale 2/3: a 48-unit radius is 32 pixels
    Image* card = MakeImage("card", canvas_->transform(), Color::White(), {0, 0}, {600, 300});
    card->cornerRadius = 48;
    const UiDrawList& list = canvas_->BuildDrawList();
    ASSERT_EQ(list.calls.size(), 1u);
    const Texture2D* sprite = list.calls[0].texture;
    ASSERT_NE(sprite, nullptr);
    // Two 32-pixel corners and a core of 2 pixels, 66 in all. The core takes up pixels 32 and 33,
    // which is why (33, 33) must be opaque.
    EXPECT_EQ(sprite->width(), 2 * 32 + 2);
    EXPECT_EQ(sprite->GetPixel(0, 0).a, 0.0f);   // outside the corner
    EXPECT_EQ(sprite->GetPixel(33, 33).a, 1.0f); // the core
    // Nine slices: four corners, four sides and the middle. The first quad is a corner, so its
    // width on screen must equal the 32 pixels of the sprite's corner, neither stretched nor
    // shrunk.
    EXPECT_EQ(list.vertices.size(), 9u * 4u);
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 32.0f,
                1e-3f); // corner quad
}

// A card's corner keeps its share of the card on every screen: a corner too big for one
// generated sprite must not be clamped in pixels (that made the splash card a rounded square
// on a big screen and a circle on a small one).
TEST_F(CanvasDrawTest, CornerRadiusKeepsItsProportionAtEveryScreenSize) {
    struct Case {
        int width, height;
        float radius;
    };
    // A radius of 256 on the 900-unit card is a large corner, 450 is half the card and makes a
    // circle, and 48 is a small corner. Each of the two large radii is tried on several screen
    // sizes.
    const Case cases[] = {{540, 960, 256},   {1080, 1920, 256}, {1080, 2340, 256},
                          {2160, 3840, 256}, {540, 960, 450},   {1080, 1920, 450},
                          {1440, 2560, 450}, {720, 1280, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius);
        Screen::Set(c.width, c.height);
        Image* card = MakeImage("card", canvas_->transform(), Color::White(), {0, 0}, {900, 900});
        card->cornerRadius = c.radius;
        const UiDrawList& list = canvas_->BuildDrawList();
        ASSERT_GE(list.vertices.size(), 4u * 4u); // the four corners at least (a circle has no sides)
        // The card's width is measured from its outermost vertices, so the test need not know the
        // canvas scale for each screen.
        float left = list.vertices[0].position.x, right = left;
        for (const UiVertex& v : list.vertices) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
        const float cardPixels = right - left;
        const float cornerPixels = list.vertices[2].position.x - list.vertices[0].position.x; // bottom-left quad
        // Compares shares of the card, not pixels, and allows two pixels of rounding. At 540 by
        // 960 the card is 450 pixels wide and a radius of 256 gives a corner of 128: 128 / 450 =
        // 0.284, the same as 256 / 900.
        EXPECT_NEAR(cornerPixels / cardPixels, c.radius / 900.0f, 2.0f / cardPixels);
        // The next card must be the only one in the list, or vertices 0 and 2 would still belong
        // to this one.
        DestroyImmediate(card->gameObject());
    }
}

TEST_F(CanvasDrawTest, FilledBarCoversHalfOnScreen) {
    Image* back = MakeImage("bar", canvas_->transform(), {0, 0, 0, 0.2f}, {0, 0}, {640, 36});
    back->cornerRadius = 18;
    Image* fill = MakeImage("fill", back->transform(), GREEN, {0, 0}, {640, 36});
    fill->cornerRadius = 18;
    fill->imageType = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.5f;
    const UiDrawList& list = canvas_->BuildDrawList();
    float maxX = 0.0f;
    // Skips the nine quads of the background bar, which is drawn first, so that only the fill is
    // measured. If the fill drew nothing, maxX would stay 0 and the check would fail.
    for (std::size_t i = 9 * 4; i < list.vertices.size(); ++i)
        maxX = std::max(maxX, list.vertices[i].position.x);
    EXPECT_NEAR(maxX, 540.0f, 1e-3f); // the bar spans 220..860
}

TEST_F(CanvasDrawTest, SourcesAreCollectedInSortOrderWhileEnabled) {
    canvas_->sortingOrder = 3;
    // Made after the other canvas but with a lower order, so the expected sequence can come only
    // from sorting.
    Canvas* back = MakeCanvas("Back", -1);
    std::vector<const UiDrawList*> lists;
    UiDrawSources::Collect(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], &back->drawList());
    EXPECT_EQ(lists[1], &canvas_->drawList());
    EXPECT_EQ(lists[1]->sortOrder, 3);

    back->SetEnabled(false);
    // The same vector is passed again, and the comparison shows that Collect replaces its contents
    // and does not append to them.
    UiDrawSources::Collect(lists);
    EXPECT_EQ(lists, (std::vector<const UiDrawList*>{&canvas_->drawList()}));
    DestroyImmediate(canvas_->gameObject());
    UiDrawSources::Collect(lists);
    EXPECT_TRUE(lists.empty());
}

TEST_F(CanvasDrawTest, NestedCanvasesDrawTheirOwnSubtree) {
    MakeImage("hud", canvas_->transform(), RED);
    GameObject* popup = world_.CreateGameObject("Popup", canvas_->transform());
    popup->AddComponent<RectTransform>();
    auto* inner = popup->AddComponent<Canvas>();
    inner->sortingOrder = 10;
    MakeImage("dialog", popup->transform(), BLUE);
    // The popup lies under the outer canvas in the hierarchy, yet its image may appear in the
    // inner list alone. Otherwise it would be drawn twice, once at the wrong sort order.
    EXPECT_EQ(QuadColors(canvas_->BuildDrawList()), (std::vector<Color>{RED}));
    EXPECT_EQ(QuadColors(inner->BuildDrawList()), (std::vector<Color>{BLUE}));
}

} // namespace
} // namespace uitest
