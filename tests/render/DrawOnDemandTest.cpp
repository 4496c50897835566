// A picture drawn on demand after frames that were only simulated is the picture that drawing
// every frame gives: nothing drawn depends on earlier draws.
#include "GlTestSupport.h"
#include "RenderTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDraw.h"

#include <cstring>

namespace rendertest {
namespace {

// Moves and turns its object every frame, so that each frame's picture differs.
class Drift : public Component {
    PP_COMPONENT(Drift, Component)
    void Update() override {
        transform()->Rotate(Vector3(0.0f, 40.0f * Time::deltaTime(), 0.0f));
        transform()->SetPosition(transform()->position() + Vector3(0.3f * Time::deltaTime(), 0.0f, 0.0f));
    }
};
PP_DEFINE_TYPE(Drift)

constexpr int SIZE = 256;

class DrawOnDemandTest : public GlTest {
protected:
    void SetUp() override {
        UiDrawSources::Reset();
        Screen::Set(SIZE, SIZE);
    }
    void TearDown() override {
        UiDrawSources::Reset();
        Screen::Reset();
    }

    // The picture after 30 frames of a drifting ball, drawn every frame or only at the end.
    static Texture2D Picture(bool onDemand) {
        World world;
        FrameLoop loop{world};
        loop.SetVideo(&video());
        MakeCamera(world, "camera", {0, 0, -3});
        MakeRenderer(world, "ball", SmallSphere(), MakeMaterial("Standard", Color(0.9f, 0.4f, 0.2f, 1.0f)))
            ->gameObject()
            ->AddComponent<Drift>();
        RenderSystem& render = world.GetService<RenderSystem>();
        render.SetDrawOnDemand(onDemand);
        loop.RunHeadless(30, 1.0 / 60.0);
        if (onDemand) render.Render();
        return Frame(world);
    }
};

TEST_F(DrawOnDemandTest, APictureDrawnOnlyAtTheEndMatchesOneDrawnEveryFrame) {
    const Texture2D everyFrame = Picture(false);
    const Texture2D onDemand = Picture(true);
    ASSERT_EQ(everyFrame.width(), onDemand.width());
    ASSERT_EQ(everyFrame.height(), onDemand.height());
    const auto& a = everyFrame.pixels();
    const auto& b = onDemand.pixels();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "pixel for pixel";
}

} // namespace
} // namespace rendertest
