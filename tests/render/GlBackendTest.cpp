// The GL ES 3 backend drawing small scenes offscreen: front faces and culling, meshes whose
// colours change every frame, the interface's blending and order, the sky gradient, HDR
// emission, shadows (kept while their casters stay), particles and debug lines.
#include "GlTestSupport.h"
#include "RenderTestSupport.h"

#include "engine/core/Screen.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDraw.h"

using namespace rendertest;

namespace {

constexpr int SIZE = 96;
constexpr int MID = SIZE / 2;
// No channel is 0 or 1 and all three differ, so the background cannot pass for the pure red, green
// or white that the tests draw.
const Color BACKGROUND(0.2f, 0.4f, 0.6f);

// A 2 x 2 square in the z = 0 plane, facing a camera on the -Z side when `clockwise`.
std::shared_ptr<Mesh> Square(bool clockwise, Color color = Color::White()) {
    // Seen from -Z with +X to the right, the vertices run bottom left, top left, top right, bottom
    // right. Indices 0, 1, 2 therefore go up and then right, which is clockwise; swapping the last
    // two of each triangle reverses the winding without moving a vertex.
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetColors(std::vector<Color>(4, color));
    mesh->SetTriangles(clockwise ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    // Normals and bounds are derived from the vertices and triangles, so both calls come after
    // those are set.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Each test gets its own world and frame loop but draws through the one video that GlTest keeps
// for the whole program. Interface sources and the screen size live outside the world, so they are
// reset around every test.
class GlBackendTest : public GlTest {
protected:
    void SetUp() override {
        UiDrawSources::Reset();
        loop.SetVideo(&video());
        Screen::Set(SIZE, SIZE);
        camera = MakeCamera(world, "camera", {0, 0, -5});
        camera->backgroundColor = BACKGROUND;
    }
    // Tests register sources that refer to draw lists on their own stack. Dropping them here keeps
    // a later frame from following references to lists that are gone.
    void TearDown() override {
        UiDrawSources::Reset();
        Screen::Reset();
    }
    // Every call advances the world by one frame before reading it back, so a change made between
    // two calls shows in the second picture, and the number of calls matters to tests that count
    // shadow draws.
    Texture2D Draw() {
        loop.RunHeadless(1);
        return Frame(world);
    }
    // A sun along +Z (like the camera), a wall that only receives shadows and, in front of its
    // right half, a ball that only casts one (not seen itself).
    struct ShadowScene {
        MeshRenderer* wall;
        MeshRenderer* blocker;
    };
    ShadowScene MakeShadowScene() {
        // Full strength takes all of the sun's direct light out of the shadow, so what is left
        // there comes from the ambient light.
        world.CreateGameObject("sun")->AddComponent<Light>()->shadowStrength = 1.0f;
        MeshRenderer* wall = MakeRenderer(world, "wall", Square(true), MakeMaterial("Standard"), {0, 0, 1});
        wall->transform()->SetLocalScale({3, 3, 1});
        // With the wall not casting, the ball is the scene's only caster and moving it is the only
        // thing that can change the shadow map.
        wall->shadowCastingMode = ShadowCastingMode::Off;
        // Light along +Z carries the ball's shadow straight back to (1.2, 0, 1) on the wall. The
        // mirrored point (-1.2, 0, 1) stays lit, and the tests compare these two.
        MeshRenderer* blocker = MakeRenderer(world, "blocker", SmallSphere(0.4f), MakeMaterial("Standard"), {1.2f, 0, -0.5f});
        blocker->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
        return {wall, blocker};
    }

    World world;
    // The loop is built from the world, so it must be declared after it: members are initialised
    // in order of declaration and destroyed in reverse.
    FrameLoop loop{world};
    Camera* camera = nullptr;
};

TEST_F(GlBackendTest, ClockwiseFacesAreSeenAndCounterClockwiseOnesCulled) {
    MeshRenderer* square = MakeRenderer(world, "square", Square(true), MakeMaterial("Unlit/Color", Color(1, 0, 0)));
    EXPECT_TRUE(ColorNear(Mean(Draw(), MID, MID), Color(1, 0, 0), 1 / 255.0f));
    // Only the winding changes here, so seeing the background afterwards can only come from
    // culling. The tolerance of 1/255 is one step of an 8-bit channel.
    square->GetComponent<MeshFilter>()->SetSharedMesh(Square(false));
    EXPECT_TRUE(ColorNear(Mean(Draw(), MID, MID), BACKGROUND, 1 / 255.0f));
}

TEST_F(GlBackendTest, VertexColoursWrittenEveryFrameReachTheScreen) {
    auto mesh = Square(true, Color(1, 0, 0));
    MakeRenderer(world, "square", mesh, MakeMaterial("Unlit/Color"));
    EXPECT_TRUE(ColorNear(Mean(Draw(), MID, MID), Color(1, 0, 0), 1 / 255.0f));
    // This edits the very mesh the renderer holds, after it has been drawn once in red. A backend
    // that kept its first copy of the colours would still show red.
    for (Color& c : mesh->EditColors()) c = Color(0, 1, 0);
    EXPECT_TRUE(ColorNear(Mean(Draw(), MID, MID), Color(0, 1, 0), 1 / 255.0f));
}

TEST_F(GlBackendTest, TheInterfaceBlendsOverTheSceneInSortOrder) {
    // Two canvases over the left and the right half: the later-sorted one half transparent.
    UiDrawList under, over;
    // The higher sortOrder is drawn later, so `under` lands on top of `over`. The source hands
    // them out in the opposite order, so without sorting the opaque white list would cover
    // everything.
    under.sortOrder = 5;
    over.sortOrder = 2;
    const auto quad = [](UiDrawList& list, float x0, float x1, Color color) {
        // Indices count from the start of the list, so they are shifted by the vertices already in
        // it. The second quad of `under` starts at vertex 4, uses indices 4, 5, 6, 4, 6, 7, and
        // its call begins at index 6.
        const auto first = std::uint32_t(list.vertices.size());
        for (const Vector2 p : {Vector2(x0, 0), Vector2(x0, SIZE), Vector2(x1, SIZE), Vector2(x1, 0)})
            list.vertices.push_back({p, {0, 0}, color});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + i);
        list.calls.push_back({nullptr, std::uint32_t(list.indices.size() - 6), 6, false});
    };
    quad(over, 0, SIZE, Color(1, 1, 1, 1));     // sorted first: drawn below
    quad(under, 0, MID, Color(1, 0, 0, 1));     // opaque over the left half
    quad(under, MID, SIZE, Color(1, 0, 0, 0.5f)); // half over the right half
    UiDrawSources::Add([&](std::vector<const UiDrawList*>& out) { out.insert(out.end(), {&under, &over}); });
    const Texture2D frame = Draw();
    EXPECT_TRUE(ColorNear(Mean(frame, MID / 2, MID), Color(1, 0, 0), 1 / 255.0f));
    // Half-transparent red over white gives 0.5 * (1, 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5).
    EXPECT_TRUE(ColorNear(Mean(frame, MID + MID / 2, MID), Color(1, 0.5f, 0.5f), 2 / 255.0f));
    // Blending alpha like the colours would leave 0.5 * 0.5 + 0.5 * 1 = 0.75 here, and the
    // captured picture would be see-through.
    EXPECT_FLOAT_EQ(frame.GetPixel(MID + MID / 2, MID).a, 1.0f) << "captures stay opaque";
}

TEST_F(GlBackendTest, AnAlphaOnlyTextureTakesItsColourFromTheVertices) {
    Texture2D coverage(2, 1);
    // Both texels are black and differ only in alpha, so using the texture's own colour would turn
    // the yellow ink black.
    coverage.SetPixel(0, 0, Color(0, 0, 0, 1));
    coverage.SetPixel(1, 0, Color(0, 0, 0, 0));
    // Point filtering keeps each texel's half of the screen uniform; linear filtering would mix
    // the two within the probed patches.
    coverage.filterMode = FilterMode::Point;
    UiDrawList text;
    const Color ink(1, 1, 0, 1);
    text.vertices = {{{0, 0}, {0, 0}, ink}, {{0, SIZE}, {0, 1}, ink}, {{SIZE, SIZE}, {1, 1}, ink}, {{SIZE, 0}, {1, 0}, ink}};
    text.indices = {0, 1, 2, 0, 2, 3};
    text.calls = {{&coverage, 0, 6, true}};
    UiDrawSources::Add([&](std::vector<const UiDrawList*>& out) { out.push_back(&text); });
    const Texture2D frame = Draw();
    EXPECT_TRUE(ColorNear(Mean(frame, MID / 2, MID), ink, 1 / 255.0f));
    EXPECT_TRUE(ColorNear(Mean(frame, MID + MID / 2, MID), BACKGROUND, 1 / 255.0f));
}

TEST_F(GlBackendTest, TheSkyboxClearIsTheSkyGradient) {
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::SetSkyTopColor(Color(1, 0, 0));
    RenderSettings::SetSkyBottomColor(Color(0, 0, 1));
    const Texture2D frame = Draw();
    // Pixel centres lie half a pixel inside the picture, so even the end rows fall slightly short
    // of the pure colours, hence the wider tolerances.
    EXPECT_TRUE(ColorNear(frame.GetPixel(MID, SIZE - 1), Color(1, 0, 0), 3 / 255.0f));
    EXPECT_TRUE(ColorNear(frame.GetPixel(MID, 0), Color(0, 0, 1), 3 / 255.0f));
    EXPECT_TRUE(ColorNear(frame.GetPixel(MID, MID), Color(0.5f, 0, 0.5f), 4 / 255.0f));
}

TEST_F(GlBackendTest, HdrEmissionBrightensAStandardSurfaceToWhite) {
    auto glow = MakeMaterial("Standard", Color(0.2f, 0.2f, 0.2f));
    MakeRenderer(world, "zone", Square(true), glow);
    // This first picture is the baseline: a dark surface with no light object in the scene, so the
    // later white can come only from the emission.
    const Color unlit = Mean(Draw(), MID, MID);
    glow->SetColor(ShaderProp::EMISSION_COLOR, Color(4, 4, 4, 1));
    EXPECT_LT(unlit.r, 0.5f);
    EXPECT_TRUE(ColorNear(Mean(Draw(), MID, MID), Color(1, 1, 1), 1 / 255.0f));
}

TEST_F(GlBackendTest, ACasterDarkensWhatReceivesShadowsBehindIt) {
    MeshRenderer* wall = MakeShadowScene().wall;
    const Texture2D frame = Draw();
    const Vector3 shaded = camera->WorldToScreenPoint({1.2f, 0, 1}), lit = camera->WorldToScreenPoint({-1.2f, 0, 1});
    const Color inShadow = Mean(frame, int(shaded.x), int(shaded.y)), inLight = Mean(frame, int(lit.x), int(lit.y));
    // The shadow is judged relative to the lit point of the same picture, which leaves the test
    // independent of the exact light and ambient levels.
    EXPECT_LT(inShadow.r, inLight.r * 0.7f);
    EXPECT_GT(inShadow.r, 0.3f) << "the ambient light remains";

    wall->receiveShadows = false;
    const Texture2D unshadowed = Draw();
    // The probe is the point that was in shadow; with receiving switched off it must match the lit
    // side, since wall, normal and sun direction are the same at both points.
    EXPECT_TRUE(ColorNear(Mean(unshadowed, int(shaded.x), int(shaded.y)), inLight, 2 / 255.0f));
}

// A kept shadow map must still darken what it darkened, and a moved caster must move its
// shadow: the map is drawn again only then.
TEST_F(GlBackendTest, TheShadowMapIsKeptWhileItsCastersStayAndRedrawnWhenOneMoves) {
    auto& gl = static_cast<GlBackend&>(video().backend());
    MeshRenderer* blocker = MakeShadowScene().blocker;
    const Vector3 right = camera->WorldToScreenPoint({1.2f, 0, 1}), left = camera->WorldToScreenPoint({-1.2f, 0, 1});
    const auto red = [](const Texture2D& f, const Vector3& at) { return Mean(f, int(at.x), int(at.y)).r; };

    Draw();
    // The counter belongs to the backend shared by all tests, so only its growth from here on
    // means anything.
    const long drawn = gl.shadowMapDraws();
    const Texture2D kept = Draw();
    EXPECT_EQ(gl.shadowMapDraws(), drawn) << "nothing moved";
    EXPECT_LT(red(kept, right), red(kept, left) * 0.7f) << "the kept map still shadows";

    // The caster moves to the mirrored side, so the dark and the lit probe swap roles. A stale map
    // would fail the comparison below as well as the count.
    blocker->transform()->SetPosition({-1.2f, 0, -0.5f});
    const Texture2D moved = Draw();
    EXPECT_EQ(gl.shadowMapDraws(), drawn + 1);
    EXPECT_LT(red(moved, left), red(moved, right) * 0.7f) << "the shadow follows its caster";
}

// The low quality redraws moving casters every other frame, and catches up once they stop.
TEST_F(GlBackendTest, TheLowQualityRedrawsAMovingCastersShadowEveryOtherFrame) {
    GlBackendOptions options;
    options.quality = RenderQualityLevel::Low;
    std::string error;
    const std::unique_ptr<GlBackend> low = GlBackend::Create(options, error);
    ASSERT_TRUE(low) << error;
    EXPECT_EQ(low->quality().samples, 1);
    auto& renderer = world.GetService<RenderSystem>();
    // The world now draws with this test's own backend instead of the one the fixture's video
    // supplied.
    renderer.SetBackend(low.get());
    MeshRenderer* blocker = MakeShadowScene().blocker;
    loop.RunHeadless(1);
    const long first = low->shadowMapDraws();
    for (int frame = 1; frame <= 4; ++frame) {
        // The height changes on each of the four frames (0.05, 0.1, 0.15, 0.2), so every frame has
        // a reason to redraw; at every other frame that makes two redraws.
        blocker->transform()->SetPosition({1.2f, 0.05f * float(frame), -0.5f});
        loop.RunHeadless(1);
    }
    EXPECT_EQ(low->shadowMapDraws(), first + 2);
    blocker->transform()->SetPosition({-1.2f, 0, -0.5f});
    // The move may fall on a frame that skips its redraw, so a second frame, with the caster at
    // rest, lets the map catch up.
    loop.RunHeadless(2);
    Texture2D frame(1, 1);
    ASSERT_TRUE(renderer.ReadPixels(frame));
    const Vector3 right = camera->WorldToScreenPoint({1.2f, 0, 1}), left = camera->WorldToScreenPoint({-1.2f, 0, 1});
    EXPECT_LT(Mean(frame, int(left.x), int(left.y)).r, Mean(frame, int(right.x), int(right.y)).r * 0.7f);
    renderer.SetBackend(nullptr); // the GPU copies go before the backend does
}

TEST_F(GlBackendTest, ParticlesAndDebugLinesAreDrawn) {
    auto* sparks = world.CreateGameObject("sparks")->AddComponent<BillboardRenderer>();
    sparks->SetSharedMaterial(MakeMaterial("Particles/Unlit"));
    sparks->billboards = {{{-1, 0, 0}, {1, 1}, 45, Color(0, 1, 0)}};
    Debug::SetDrawingEnabled(true);
    Debug::DrawLine({0.5f, -2, 0}, {0.5f, 2, 0}, Color(1, 0, 1), 10.0f);
    const Texture2D frame = Draw();
    const Vector3 spark = camera->WorldToScreenPoint({-1, 0, 0}), line = camera->WorldToScreenPoint({0.5f, 0, 0});
    EXPECT_TRUE(ColorNear(Mean(frame, int(spark.x), int(spark.y), 1), Color(0, 1, 0), 1 / 255.0f));
    // A one-pixel line: the brightest pixel of the row near its position is the line's colour.
    Color best = BACKGROUND;
    // Rounding decides which column a thin line fills, so five columns are searched. If none is
    // redder than the background, `best` keeps its red of 0.2 and the check for 0.6 fails.
    for (int x = int(line.x) - 2; x <= int(line.x) + 2; ++x)
        if (frame.GetPixel(x, MID).r > best.r) best = frame.GetPixel(x, MID);
    EXPECT_GT(best.r, 0.6f);
    EXPECT_LT(best.g, 0.5f);
}

} // namespace
