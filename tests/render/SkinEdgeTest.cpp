// The skin shaders' cut edge: a half-peeled sphere whose vertices carry all or none of their
// skin (thick peeling marks peeled vertices down to -0.2, thin peeling leaves 0) must show the cut as a narrow, clean change from
// skin to flesh, not a blend smeared over whole triangles of the vertex grid.
#include "GlTestSupport.h"
#include "RenderTestSupport.h"

#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rendertest;

namespace {

constexpr int SIZE = 256;
const Color BACKGROUND(0.1f, 0.1f, 0.9f);
const Color SKIN(0.8f, 0.1f, 0.1f);
const Color FLESH(0.95f, 0.9f, 0.6f);

// Green over red: 0.125 on the skin, about 0.95 on the flesh, whatever the light's strength,
// and (for the see-through skin) a large value over the blue backdrop is never reached
// because a flesh ball sits under the skin.
float Hue(const Color& c) { return c.g / std::max(c.r, 1e-3f); }

// A unit sphere fine enough to look round and coarse enough that its triangles are about 20
// pixels wide on screen; the skin is cut away on one side of a slanted plane, vertex by vertex.
std::shared_ptr<Mesh> HalfPeeledSphere(float radius, float peeledAlpha) {
    SphereShape shape;
    shape.radius = radius;
    shape.longitudeSegments = 24;
    shape.latitudeSegments = 16;
    auto mesh = MakeSphereMesh(shape);
    std::vector<Color>& colors = mesh->EditColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const Vector3& p = mesh->vertices()[i];
        colors[i] = Color(1, 1, 1, p.x + 0.6f * p.y > 0.1f ? 1.0f : peeledAlpha);
    }
    return mesh;
}

struct SkinCase {
    const char* name;
    const char* shader;
    bool fleshBallUnder; // the see-through skin shows a separate flesh mesh below it
    float peeledAlpha;   // what its peeler leaves on a peeled vertex deep inside the cut
};

class SkinEdgeTest : public GlTest, public ::testing::WithParamInterface<SkinCase> {
protected:
    void SetUp() override {
        UiDrawSources::Reset();
        loop.SetVideo(&video());
        Screen::Set(SIZE, SIZE);
        camera = MakeCamera(world, "camera", {0, 0, -3});
        camera->backgroundColor = BACKGROUND;
    }
    void TearDown() override {
        UiDrawSources::Reset();
        Screen::Reset();
    }

    World world;
    FrameLoop loop{world};
    Camera* camera = nullptr;
};

TEST_P(SkinEdgeTest, TheCutIsANarrowMonotonicStepAcrossEveryRow) {
    const SkinCase& c = GetParam();
    auto skin = MakeMaterial(c.shader, SKIN);
    skin->SetFloat(ShaderProp::GLOSSINESS, 0.0f);
    if (!c.fleshBallUnder) {
        skin->SetColor(ShaderProp::FLESH_COLOR, FLESH);
        skin->SetFloat(ShaderProp::FLESH_GLOSSINESS, 0.0f);
    } else {
        auto flesh = MakeMaterial("Standard", FLESH);
        flesh->SetFloat(ShaderProp::GLOSSINESS, 0.0f);
        SphereShape inner;
        inner.radius = 0.97f;
        MakeRenderer(world, "flesh", MakeSphereMesh(inner), flesh);
    }
    MakeRenderer(world, "fruit", HalfPeeledSphere(1.0f, c.peeledAlpha), skin);
    loop.RunHeadless(1);
    const Texture2D frame = Frame(world);

    // Rows across the middle of the ball, away from its silhouette's rim light; each one
    // crosses the cut once.
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    const Vector3 side = camera->WorldToScreenPoint({0.6f, 0, 0});
    const int reach = int(std::abs(side.x - centre.x));
    ASSERT_GT(reach, 40) << "the ball is too small on screen to judge its edge";
    const float skinHue = Hue(SKIN), fleshHue = Hue(FLESH);
    int rowsChecked = 0;
    for (int y = int(centre.y) - reach / 2; y <= int(centre.y) + reach / 2; y += 3) {
        std::vector<float> share; // 0 skin, 1 flesh
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x)
            share.push_back(std::clamp((Hue(frame.GetPixel(x, y)) - skinHue) / (fleshHue - skinHue), 0.0f, 1.0f));
        ASSERT_NE(share.front() < 0.5f, share.back() < 0.5f) << "row " << y << " does not cross the cut";
        if (share.front() > share.back()) std::reverse(share.begin(), share.end());
        int between = 0;
        for (std::size_t i = 0; i < share.size(); ++i) {
            if (share[i] > 0.1f && share[i] < 0.9f) ++between;
            if (i > 0) {
                EXPECT_GE(share[i], share[i - 1] - 0.05f) << c.name << ": row " << y << " turns back at " << i;
            }
        }
        EXPECT_LE(between, 4) << c.name << ": row " << y << " blends skin into flesh over " << between << " pixels" << [&] { std::string t; for (float f : share) t += std::to_string(int(f * 100)) + " "; return t; }();
        ++rowsChecked;
    }
    EXPECT_GT(rowsChecked, 10);
}

INSTANTIATE_TEST_SUITE_P(BothSkinShaders, SkinEdgeTest,
                         ::testing::Values(SkinCase{"opaque", "Kandrel/VertexColorControl/AlphaBasedOpaque", false, -0.2f},
                                           SkinCase{"see-through", "Kandrel/VertexColorControl/AlphaBasedTransparent", true, 0.0f}),
                         [](const auto& param) { return std::string(param.param.fleshBallUnder ? "Transparent" : "Opaque"); });

} // namespace
