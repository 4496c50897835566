// A mask's window: what is drawn below a RectMask is cut to its rect on screen, texture
// coordinates following the cut, nested masks cut to both, and the pointer finds nothing in
// what was cut away.
#include "engine/ui/RectMask.h"

#include "UiTestSupport.h"
#include "engine/render/UiDraw.h"
#include "engine/ui/UiClip.h"

#include <algorithm>

namespace uitest {
namespace {

class RectMaskTest : public UiTest {
protected:
    RectMaskTest() { canvas_ = MakeCanvas(); }

    Image* MakeImage(const char* name, Transform* parent, Vector2 position, Vector2 size) {
        RectTransform* rt = MakeElement(name, parent, {0.5f, 0.5f}, position, size);
        return rt->gameObject()->AddComponent<Image>();
    }
    // The bounding box of every vertex drawn after the first `skip`.
    static Rect DrawnBounds(const UiDrawList& list, std::size_t skip) {
        Vector2 lo(1e9f), hi(-1e9f);
        for (std::size_t i = skip; i < list.vertices.size(); ++i) {
            lo = glm::min(lo, list.vertices[i].position);
            hi = glm::max(hi, list.vertices[i].position);
        }
        return Rect::MinMax(lo, hi);
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(RectMaskTest, ChildrenAreCutToTheMaskButTheMaskItselfIsNot) {
    // At the reference size one canvas unit is one pixel; the canvas centre is (540, 960).
    Image* coin = MakeImage("coin", canvas_->transform(), {0, 0}, {100, 100});
    coin->gameObject()->AddComponent<RectMask>();
    // The shine spans 550..650 x 970..1070 on screen, the coin 490..590 x 910..1010.
    MakeImage("shine", coin->transform(), {60, 60}, {100, 100});
    const UiDrawList& list = canvas_->BuildDrawList();
    EXPECT_EQ(DrawnBounds(list, 0), Rect(490, 910, 100, 100)) << "nothing outside the coin";
    EXPECT_EQ(DrawnBounds(list, 4), Rect(550, 970, 40, 40)) << "the shine's part over the coin";
    // The texture follows the cut: the kept part shows the bottom-left 0.4 x 0.4 of the image.
    float maxU = 0.0f, maxV = 0.0f;
    for (std::size_t i = 4; i < list.vertices.size(); ++i) {
        maxU = std::max(maxU, list.vertices[i].uv.x);
        maxV = std::max(maxV, list.vertices[i].uv.y);
    }
    EXPECT_NEAR(maxU, 0.4f, 1e-5f);
    EXPECT_NEAR(maxV, 0.4f, 1e-5f);
}

TEST_F(RectMaskTest, NestedMasksCutToBothAndWhatLiesOutsideIsDropped) {
    RectTransform* outer =
        MakeElement("outer", canvas_->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    outer->gameObject()->AddComponent<RectMask>();
    RectTransform* inner =
        MakeElement("inner", outer->transform(), {0.5f, 0.5f}, {100, 0}, {200, 50});
    inner->gameObject()->AddComponent<RectMask>();
    MakeImage("wide", inner->transform(), {0, 0}, {1000, 1000});
    MakeImage("away", inner->transform(), {400, 0}, {20, 20}); // wholly outside
    const UiDrawList& list = canvas_->BuildDrawList();
    EXPECT_EQ(DrawnBounds(list, 0), Rect(540, 935, 100, 50));
    EXPECT_EQ(list.indices.size() % 3, 0u);
    for (std::uint32_t index : list.indices)
        EXPECT_LT(index, list.vertices.size());
}

TEST_F(RectMaskTest, ADisabledMaskCutsNothing) {
    Image* coin = MakeImage("coin", canvas_->transform(), {0, 0}, {100, 100});
    coin->gameObject()->AddComponent<RectMask>()->SetEnabled(false);
    MakeImage("shine", coin->transform(), {60, 60}, {100, 100});
    EXPECT_EQ(DrawnBounds(canvas_->BuildDrawList(), 4), Rect(550, 970, 100, 100));
}

TEST_F(RectMaskTest, ThePointerFindsNothingInWhatWasCutAway) {
    RectTransform* frame =
        MakeElement("frame", canvas_->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    frame->gameObject()->AddComponent<RectMask>();
    PointerRecorder* button = MakeTarget("button", frame->transform(), {50, 0}, {100, 100});
    Tap({560, 960}); // inside the frame
    Tap({620, 960}); // on the button's part outside the frame
    int clicks = 0;
    for (const std::string& e : journal_)
        clicks += e == "button.Click";
    EXPECT_EQ(clicks, 1);
    (void)button;
}

TEST(UiClipTest, ATriangleAcrossACornerBecomesThePolygonInside) {
    std::vector<UiVertex> vertices{{{0, 0}, {0, 0}, Color::White()},
                                   {{0, 10}, {0, 1}, Color::White()},
                                   {{10, 0}, {1, 0}, Color::White()}};
    std::vector<std::uint32_t> indices{0, 1, 2};
    ClipTriangles(vertices, indices, Rect(0, 0, 5, 5)); // the corner square of the triangle
    ASSERT_EQ(indices.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vector2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                      c = vertices[indices[i + 2]].position;
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_NEAR(area, 25.0f, 1e-4f) << "the whole 5x5 square lies inside the triangle";
}

} // namespace
} // namespace uitest
