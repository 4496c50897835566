// The render system above a spy backend: what it uploads, what it draws and in which order,
// the renderers' material instances, shadow settings, cameras, ambient colour, debug lines
// and billboards.
#include "RenderTestSupport.h"
#include "SpyBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDraw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rendertest;
using ::testing::ElementsAre;

namespace {

// Steps a real World whose RenderSystem service talks to a SpyBackend, then compares what the spy
// recorded with the expected calls and values. A test fills the world through the shared helpers,
// runs Frame() and reads the records. Frame() empties the per-frame records first, so they
// describe the latest step, while the counts of meshes created and destroyed keep adding up. The
// fixture's camera at z = -5 sets the distances that the order and culling tests depend on. Screen
// and UiDrawSources are static state outside the world, so the fixture resets them around each
// test.
constexpr double FRAME = 1.0 / 60.0;

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A portrait screen: its aspect of 1080 / 1920 = 0.5625 narrows the view sideways, which
        // the culling test depends on.
        Screen::Set(1080, 1920);
        UiDrawSources::Reset();
        // The backend must be in place before the first step. The render system gets only a
        // pointer, so the fixture keeps ownership of the spy.
        world.GetService<RenderSystem>().SetBackend(&spy);
        camera = MakeCamera(world, "camera");
    }
    void TearDown() override {
        UiDrawSources::Reset();
        Screen::Reset();
    }
    // One frame, the spy's records of it only.
    void Frame() {
        // Clearing comes before the step, so the records stay readable until the next Frame().
        spy.ClearFrame();
        world.Step(FRAME);
    }
    // Tests give each renderer its own colour, so the list of colours in draw order tells which
    // renderer was drawn when.
    std::vector<Color> DrawnColors() const {
        std::vector<Color> out;
        for (const MeshDraw& d : spy.meshDraws) out.push_back(d.material.color);
        return out;
    }

    // Members are destroyed in reverse order of declaration, so the spy has to stay declared above
    // the world.
    SpyBackend spy; // outlives the world's render system
    World world;
    Camera* camera = nullptr;
};

// -- Uploads ---------------------------------------------------------------------------------

TEST_F(RenderSystemTest, AMeshIsUploadedOnceAndThenOnlyTheStreamsThatChanged) {
    auto mesh = SmallSphere();
    MakeRenderer(world, "ball", mesh, MakeMaterial("Standard"));
    Frame();
    // One count per mesh stream. The edits below show which is which: index 0 counts vertices,
    // index 2 colours and index 4 triangles.
    EXPECT_THAT(spy.streamUploads, ElementsAre(1, 1, 1, 1, 1));
    EXPECT_EQ(spy.meshesCreated, 1);

    Frame();
    EXPECT_EQ(spy.uploads(), 0) << "nothing changed";

    // Writing through the reference from EditColors() is enough to get the colours uploaded again;
    // no separate apply call is needed, unlike for a texture.
    mesh->EditColors()[0].a = 0.0f; // the knife peels a vertex
    Frame();
    EXPECT_THAT(spy.streamUploads, ElementsAre(0, 0, 1, 0, 0));

    mesh->EditVertices()[0] *= 0.9f; // and presses it in
    mesh->EditColors()[1].a = 0.0f;
    Frame();
    EXPECT_THAT(spy.streamUploads, ElementsAre(1, 0, 1, 0, 0));

    // The indices are the same as before, yet they are uploaded: setting a stream counts as a
    // change whatever its contents.
    mesh->SetTriangles(mesh->GetTriangles(0));
    Frame();
    EXPECT_THAT(spy.streamUploads, ElementsAre(0, 0, 0, 0, 1));
}

TEST_F(RenderSystemTest, AMeshReplacedWholesaleGetsItsOwnGpuMeshAndTheOldOneIsReleased) {
    MeshRenderer* strip = MakeRenderer(world, "strip", SmallSphere(), MakeMaterial("Standard"));
    Frame();
    // The filter held the last reference to the first sphere, so this assignment frees it; its GPU
    // mesh is released by the end of the next frame.
    strip->GetComponent<MeshFilter>()->SetSharedMesh(SmallSphere(0.3f)); // the old mesh is gone
    Frame();
    // Two meshes over both frames, because this count is not cleared, whereas the stream uploads
    // below belong to the second frame alone.
    EXPECT_EQ(spy.meshesCreated, 2);
    EXPECT_THAT(spy.streamUploads, ElementsAre(1, 1, 1, 1, 1));
    EXPECT_EQ(spy.meshesDestroyed, 1);
    EXPECT_EQ(world.GetService<RenderSystem>().gpu().meshCount(), 1u);
}

TEST_F(RenderSystemTest, RenderersSharingAMeshShareOneGpuMesh) {
    // One Mesh object behind two renderers: GPU meshes are kept per Mesh, not per renderer, so the
    // two draws must carry the same handle.
    auto mesh = SmallSphere();
    MakeRenderer(world, "a", mesh, MakeMaterial("Standard"), {-1, 0, 0});
    MakeRenderer(world, "b", mesh, MakeMaterial("Standard"), {1, 0, 0});
    Frame();
    EXPECT_EQ(spy.meshesCreated, 1);
    ASSERT_EQ(spy.meshDraws.size(), 2u);
    EXPECT_EQ(spy.meshDraws[0].mesh, spy.meshDraws[1].mesh);
}

TEST_F(RenderSystemTest, ATextureIsUploadedAgainOnlyAfterApply) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto material = MakeMaterial("Standard");
    material->SetMainTexture(texture);
    MakeRenderer(world, "ball", SmallSphere(), material);
    Frame();
    EXPECT_EQ(spy.textureUploads, 1);
    // SetPixel changes only the texture's own pixels; until Apply() is called the GPU keeps
    // showing the old ones.
    texture->SetPixel(0, 0, Color(1, 0, 0, 1));
    Frame();
    EXPECT_EQ(spy.textureUploads, 0) << "not applied yet";
    texture->Apply();
    Frame();
    EXPECT_EQ(spy.textureUploads, 1);
}

TEST_F(RenderSystemTest, AMeshWhoseStreamsDisagreeIsNotDrawnAndWarnsOnce) {
    LogCapture log;
    auto mesh = SmallSphere();
    mesh->name = "torn";
    MakeRenderer(world, "ball", mesh, MakeMaterial("Standard"));
    // One normal for a whole sphere of vertices: the streams no longer match in length, so the
    // mesh cannot be drawn as it stands.
    mesh->SetNormals({Vector3(0, 1, 0)});
    Frame();
    // The second frame meets the same broken mesh, so the count of 1 below shows that the warning
    // is not repeated every frame.
    Frame();
    EXPECT_TRUE(spy.meshDraws.empty());
    EXPECT_EQ(log.Count(LogType::Warning, "Mesh 'torn' is not drawn: 1 normals for"), 1);
    // Once the normals match the vertices again the mesh is drawn, with no need to assign it to
    // the renderer anew.
    mesh->RecalculateNormals();
    Frame();
    EXPECT_EQ(spy.meshDraws.size(), 1u);
}

// -- Order -----------------------------------------------------------------------------------

TEST_F(RenderSystemTest, OpaqueNearToFarThenTransparentFarToNearThenTheInterface) {
    // Seen from z = -5 the opaque balls are 7 and 13 units away and the glass ones 6 and 14.
    // Sorting everything by distance alone would put the near glass first, so the expected order
    // needs the split into opaque and transparent as well.
    const Color nearOpaque(1, 0, 0), farOpaque(0, 1, 0), nearGlass(0, 0, 1), farGlass(1, 1, 0);
    // Made in an order that matches none of the expected ones.
    MakeRenderer(world, "near glass", SmallSphere(), MakeMaterial("Unlit/Transparent", nearGlass), {0, 0, 1});
    MakeRenderer(world, "far opaque", SmallSphere(), MakeMaterial("Standard", farOpaque), {0, 0, 8});
    MakeRenderer(world, "far glass", SmallSphere(), MakeMaterial("Unlit/Transparent", farGlass), {0, 0, 9});
    MakeRenderer(world, "near opaque", SmallSphere(), MakeMaterial("Standard", nearOpaque), {0, 0, 2});
    UiDrawList canvas;
    // The source captures the canvas by reference, so it must be removed before the canvas goes
    // out of scope. The list is empty, yet it still reaches the backend as one interface call.
    const auto source = UiDrawSources::Add([&canvas](std::vector<const UiDrawList*>& out) { out.push_back(&canvas); });
    Frame();
    EXPECT_THAT(DrawnColors(), ElementsAre(nearOpaque, farOpaque, farGlass, nearGlass));
    EXPECT_THAT(spy.calls, ElementsAre("frame", "camera", "mesh", "mesh", "mesh", "mesh", "interface", "end"));
    UiDrawSources::Remove(source);
}

// A fruit's skin encloses its flesh about the same centre: the skin goes first, so the depth
// test spares the flesh's shading wherever the skin covers it, whichever was made first.
TEST_F(RenderSystemTest, AnOpaqueShellDrawsBeforeWhatItEncloses) {
    const Color flesh(1, 0, 0), skin(0, 1, 0), behind(0, 0, 1);
    // Flesh and skin share a centre 5 units from the camera, so sorting by centre would tie. Their
    // nearest points differ: 5 - 0.45 = 4.55 for the flesh and 5 - 0.5 = 4.5 for the skin, which
    // therefore goes first although it was made second.
    MakeRenderer(world, "flesh", SmallSphere(0.45f), MakeMaterial("Standard", flesh));
    MakeRenderer(world, "skin", SmallSphere(0.5f), MakeMaterial("Standard", skin));
    MakeRenderer(world, "behind", SmallSphere(0.5f), MakeMaterial("Standard", behind), {0, 0, 3});
    Frame();
    EXPECT_THAT(DrawnColors(), ElementsAre(skin, flesh, behind));
}

// The camera at z = -5 looks along +Z with a 60 degree view: what lies wholly behind it or far
// to a side is not handed to the backend; what reaches into the view from outside it is.
TEST_F(RenderSystemTest, RenderersOutsideTheViewAreNotDrawn) {
    const Color inView(1, 0, 0), reaching(0, 1, 0), behindCamera(0, 0, 1), aside(1, 1, 0);
    MakeRenderer(world, "in view", SmallSphere(), MakeMaterial("Standard", inView));
    // The centre is 11 units ahead of the camera. With the 60 degrees taken vertically, half the
    // view's width there is 11 x 0.577 x 0.5625, about 3.6, so the centre at x = 5 is outside
    // while the radius of 4 reaches in. A test of centres alone would drop this ball.
    MakeRenderer(world, "reaching in", SmallSphere(4.0f), MakeMaterial("Standard", reaching), {5, 0, 6});
    MakeRenderer(world, "behind the camera", SmallSphere(), MakeMaterial("Standard", behindCamera), {0, 0, -12});
    MakeRenderer(world, "aside", SmallSphere(), MakeMaterial("Standard", aside), {40, 0, 0});
    Frame();
    EXPECT_THAT(DrawnColors(), ElementsAre(inView, reaching));
}

// Timed frames wait for the GPU once before the frame and after each pass, so that each pass
// is charged with its own work; untimed frames never wait (the order test above has no waits).
TEST_F(RenderSystemTest, PassTimingWaitsAfterEachPassAndOnlyWhenAsked) {
    MakeRenderer(world, "opaque", SmallSphere(), MakeMaterial("Standard"), {0, 0, 2});
    MakeRenderer(world, "glass", SmallSphere(), MakeMaterial("Unlit/Transparent"), {0, 0, 1});
    UiDrawList canvas;
    const auto source = UiDrawSources::Add([&canvas](std::vector<const UiDrawList*>& out) { out.push_back(&canvas); });
    auto& renderer = world.GetService<RenderSystem>();
    renderer.SetPassTiming(true);
    // There is no light, so no shadow call appears, but the shadow pass still gets its wait: that
    // is the finish between frame and camera. One wait before the frame and one after each of the
    // five passes make six.
    Frame();
    // before the frame, shadow, opaque, transparent, interface, resolve
    EXPECT_THAT(spy.calls, ElementsAre("finish", "frame", "finish", "camera", "mesh", "finish", "mesh", "finish",
                                       "interface", "finish", "end", "finish"));
    EXPECT_EQ(renderer.timedFrames(), 1);
    const RenderSystem::PassTimes& t = renderer.lastPasses();
    // Only the sign is checked, since real durations vary from run to run and a pass may measure
    // as zero.
    for (double ms : {t.shadow, t.opaque, t.transparent, t.interface, t.resolve}) EXPECT_GE(ms, 0.0);
    renderer.SetPassTiming(false);
    Frame();
    EXPECT_THAT(spy.calls, ElementsAre("frame", "camera", "mesh", "mesh", "interface", "end"));
    // The untimed frame leaves the count at 1, so timedFrames() counts only frames drawn with
    // timing on.
    EXPECT_EQ(renderer.timedFrames(), 1);
    UiDrawSources::Remove(source);
}

TEST_F(RenderSystemTest, AMaterialsRenderQueueOverridesItsShaders) {
    const Color overlayColor(1, 0, 0), glassColor(0, 0, 1);
    auto overlay = MakeMaterial("Standard", overlayColor);
    // Standard would normally draw with the opaque geometry, before the glass. The queue set here
    // is above the glass's, so the overlay comes last; both balls stand at the same place, so
    // distance cannot decide it.
    overlay->SetRenderQueue(RenderQueue::TRANSPARENT + 100);
    MakeRenderer(world, "overlay", SmallSphere(), overlay, {0, 0, 1});
    MakeRenderer(world, "glass", SmallSphere(), MakeMaterial("Unlit/Transparent", glassColor), {0, 0, 1});
    Frame();
    EXPECT_THAT(DrawnColors(), ElementsAre(glassColor, overlayColor));
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndOnlyTheLayersTheyCull) {
    // The depths are set against the order of creation: the camera made second has -1 and must
    // draw first.
    camera->depth = 1;
    camera->backgroundColor = Color(1, 0, 0);
    Camera* first = MakeCamera(world, "first");
    first->depth = -1;
    first->backgroundColor = Color(0, 1, 0);
    // The mask has one bit per layer, so 1 << 5 lets this camera see layer 5 alone. The ball is
    // not on that layer yet, so the first camera begins its pass but draws no mesh.
    first->cullingMask = 1 << 5;
    MeshRenderer* ball = MakeRenderer(world, "ball", SmallSphere(), MakeMaterial("Standard"));
    Frame();
    ASSERT_EQ(spy.cameras.size(), 2u);
    EXPECT_EQ(spy.cameras[0].backgroundColor, Color(0, 1, 0));
    EXPECT_EQ(spy.cameras[1].backgroundColor, Color(1, 0, 0));
    EXPECT_THAT(spy.calls, ElementsAre("frame", "camera", "camera", "mesh", "end"));

    // Now the ball is on layer 5 and the other camera is off, so the single mesh call can only
    // come from the masked camera.
    ball->gameObject()->SetLayer(5);
    camera->SetEnabled(false);
    Frame();
    EXPECT_THAT(spy.calls, ElementsAre("frame", "camera", "mesh", "end"));
}

// -- Materials -------------------------------------------------------------------------------

TEST_F(RenderSystemTest, ARenderersOwnMaterialIsACopyThatOnlyItDraws) {
    auto shared = MakeMaterial("Standard", Color(0.5f, 0.5f, 0.5f));
    MeshRenderer* blinking = MakeRenderer(world, "blinking", SmallSphere(), shared, {0, 0, 1});
    MeshRenderer* plain = MakeRenderer(world, "plain", SmallSphere(), shared, {0, 0, 2});
    // Components above 1 must come through unclamped, both in the material and in the draw handed
    // to the backend.
    const Color hdr(2.5f, 1.2f, 0.0f, 1.0f);
    blinking->material()->SetColor(ShaderProp::EMISSION_COLOR, hdr);
    // After the copy, sharedMaterial() returns the renderer's own material, so code that wants the
    // original must hold its own pointer to it, as this test does.
    EXPECT_NE(blinking->sharedMaterial(), shared) << "the first material() call makes the copy";
    EXPECT_EQ(blinking->material(), blinking->sharedMaterial()) << "later calls return it";
    EXPECT_EQ(plain->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor(ShaderProp::EMISSION_COLOR), Color(0, 0, 0, 1));
    Frame();
    // The blinking ball is nearer, at z = 1 against z = 2, so its draw comes first.
    ASSERT_EQ(spy.meshDraws.size(), 2u);
    EXPECT_EQ(spy.meshDraws[0].material.emission, hdr);
    EXPECT_EQ(spy.meshDraws[1].material.emission, Color(0, 0, 0, 1));
}

TEST_F(RenderSystemTest, AnimatedColoursReachTheRenderersOwnMaterialOnly) {
    auto shared = MakeMaterial("Standard", Color(0.5f, 0.5f, 0.5f));
    MeshRenderer* animated = MakeRenderer(world, "animated", SmallSphere(), shared, {0, 0, 1});
    // Animation reaches the renderer through this interface, without knowing it is a MeshRenderer.
    // Reading a colour gives the shared material's value; setting one goes to a copy, as
    // material() does.
    AnimatedColorTarget& target = *animated;
    EXPECT_EQ(target.GetAnimatedColor(ShaderProp::COLOR), Color(0.5f, 0.5f, 0.5f, 1.0f));
    target.SetAnimatedColor(ShaderProp::EMISSION_COLOR, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(animated->sharedMaterial()->GetColor(ShaderProp::EMISSION_COLOR), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(shared->GetColor(ShaderProp::EMISSION_COLOR), Color(0, 0, 0, 1)) << "the shared material is untouched";
}

TEST_F(RenderSystemTest, ARendererWithoutAMaterialInASlotDrawsNothingThere) {
    MeshRenderer* zone = MakeRenderer(world, "zone", SmallSphere(), MakeMaterial("Standard"));
    // An empty slot is skipped without a fallback material, although the renderer and its mesh are
    // still in place.
    zone->SetMaterial(nullptr);
    Frame();
    EXPECT_TRUE(spy.meshDraws.empty());
}

TEST_F(RenderSystemTest, EachSubMeshDrawsWithItsOwnMaterial) {
    auto mesh = SmallSphere();
    // A copy of the indices, because the first SetTriangles replaces sub-mesh 0 while the second
    // call still needs the rest of the original list.
    std::vector<std::uint32_t> all = mesh->GetTriangles(0);
    // 30 indices are 10 whole triangles; a split that is not a multiple of 3 would cut a triangle
    // in two.
    mesh->SetTriangles({all.begin(), all.begin() + 30}, 0);
    mesh->SetTriangles({all.begin() + 30, all.end()}, 1);
    MeshRenderer* r = MakeRenderer(world, "two", mesh, nullptr);
    // The slot index matches the sub-mesh index. Both parts belong to one renderer at one
    // distance, and sub-mesh 0 is expected first.
    r->SetSharedMaterials({MakeMaterial("Standard", Color(1, 0, 0)), MakeMaterial("Standard", Color(0, 1, 0))});
    Frame();
    ASSERT_EQ(spy.meshDraws.size(), 2u);
    EXPECT_EQ(spy.meshDraws[0].subMesh, 0);
    EXPECT_EQ(spy.meshDraws[1].subMesh, 1);
    EXPECT_EQ(spy.meshDraws[1].material.color, Color(0, 1, 0));
}

// -- Shadows and lights ----------------------------------------------------------------------

TEST_F(RenderSystemTest, ShadowCastingModesChooseTheShadowPassAndTheColourPass) {
    // A Light left at its defaults is directional and brings the shadow pass with it.
    world.CreateGameObject("sun")->AddComponent<Light>();
    MeshRenderer* off = MakeRenderer(world, "off", SmallSphere(), MakeMaterial("Standard"), {-2, 0, 0});
    off->shadowCastingMode = ShadowCastingMode::Off;
    MeshRenderer* twoSided = MakeRenderer(world, "front", SmallSphere(), MakeMaterial("Standard"), {0, 0, 0});
    twoSided->shadowCastingMode = ShadowCastingMode::TwoSided;
    twoSided->receiveShadows = false;
    MeshRenderer* only = MakeRenderer(world, "only", SmallSphere(), MakeMaterial("Standard"), {2, 0, 0});
    only->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    Frame();
    // The renderer set to Off is missing here. The two-sided one is cast without culling, and the
    // shadows-only one keeps the usual back-face culling.
    ASSERT_EQ(spy.shadowCasters.size(), 2u);
    EXPECT_EQ(spy.shadowCasters[0].cull, CullMode::Off);
    EXPECT_EQ(spy.shadowCasters[1].cull, CullMode::Back);
    ASSERT_EQ(spy.meshDraws.size(), 2u) << "shadows-only is not drawn in colour";
    EXPECT_FALSE(spy.meshDraws[0].receiveShadows) << "the nearer one, \"front\"";
    EXPECT_TRUE(spy.meshDraws[1].receiveShadows);
    EXPECT_TRUE(spy.cameras[0].shadows);
}

TEST_F(RenderSystemTest, TheBrightestDirectionalLightLightsTheScene) {
    Light* dim = world.CreateGameObject("dim")->AddComponent<Light>();
    // The lamp is the strongest light of all but is a point light, so it must not win. Among the
    // directional ones, 2.0 beats 0.2 although the dim light was made first.
    dim->intensity = 0.2f;
    GameObject* sunObject = world.CreateGameObject("sun");
    sunObject->transform()->SetEulerAngles({90, 0, 0}); // straight down
    Light* sun = sunObject->AddComponent<Light>();
    sun->color = Color(1, 0.5f, 0.5f);
    sun->intensity = 2.0f;
    Light* lamp = world.CreateGameObject("lamp")->AddComponent<Light>();
    lamp->lightType = LightType::Point;
    lamp->intensity = 10.0f;
    Frame();
    const DirectionalLightState& light = spy.cameras.at(0).light;
    EXPECT_TRUE(light.enabled);
    // The colour arrives multiplied by the intensity, alpha included: (1, 0.5, 0.5, 1) x 2 = (2,
    // 1, 1, 2).
    EXPECT_EQ(light.color, Color(2, 1, 1, 2));
    // A light shines along its own +Z, and a turn of 90 degrees about X takes that to -Y. The
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(light.direction.y, -1.0f, 1e-5f);
}

TEST_F(RenderSystemTest, TheAmbientSkyColourChangesAtRunTime) {
    Frame();
    EXPECT_EQ(spy.cameras.at(0).ambient, RenderSettingsState{}.ambientSkyColor);
    // No object is touched: the new value reaches the camera pass simply because the settings are
    // read again for the next frame.
    RenderSettings::SetAmbientSkyColor(Color::White());
    Frame();
    EXPECT_EQ(spy.cameras.at(0).ambient, Color::White());
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color::White());
}

TEST_F(RenderSystemTest, SceneLightingSetsTheSettingsWhenItWakes) {
    // The object is created dormant so that the fields below are filled in before the component
    // wakes and copies them into the settings. No frame is stepped, so Activate() itself must do
    // the copying.
    GameObject* go = world.CreateDormant("lighting", world.activeScene().handle);
    auto* lighting = go->AddComponent<SceneLighting>();
    lighting->ambientSkyColor = Color(0.2f, 0.3f, 0.4f);
    lighting->skyTopColor = Color(0, 0, 1);
    world.Activate(go);
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(RenderSettings::skyTopColor(), Color(0, 0, 1));
}

TEST_F(RenderSystemTest, ASceneWithoutItsOwnLightingStartsFromTheDefaults) {
    world.SetBuildScenes({{"lit", "scenes/lit.json"}, {"plain", "scenes/plain.json"}});
    // This loader builds the scenes in code instead of reading the listed paths. "plain" adds no
    // object, so anything found in the settings afterwards comes from the load itself.
    world.SetSceneLoader([](World& w, const SceneEntry& scene, std::string&) {
        if (scene.name == "lit") {
            GameObject* go = w.CreateDormant("lighting", w.activeScene().handle);
            go->AddComponent<SceneLighting>()->ambientSkyColor = Color(0.9f, 0.1f, 0.1f);
            w.Activate(go);
        }
        return true;
    });
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(0.9f, 0.1f, 0.1f));
    RenderSettings::SetAmbientSkyColor(Color::White()); // a level script brightens its scene
    // Neither the script's white nor the first scene's red may survive the change of scene. The
    // reset has to come before the new scene's objects wake, or it would wipe out the lighting
    // that "lit" sets for itself.
    ASSERT_TRUE(world.LoadSceneNow(1, error)) << error;
    EXPECT_EQ(RenderSettings::ambientSkyColor(), RenderSettingsState{}.ambientSkyColor);
    ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(0.9f, 0.1f, 0.1f));
}

// -- Debug lines and billboards ----------------------------------------------------------------

TEST_F(RenderSystemTest, DebugLinesShowForTheirDurationAndOnlyWhileEnabled) {
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0));
    Frame();
    EXPECT_THAT(spy.calls, ::testing::Not(::testing::Contains("lines"))) << "disabled by default";

    Debug::SetDrawingEnabled(true);
    // A duration of 0 still shows the ray for one frame.
    Debug::DrawRay({0, 0, 0}, {0, 2, 0}, Color(0, 1, 0), 0.0f);
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0), 0.05f);
    Frame();
    ASSERT_EQ(spy.immediateVertices.size(), 1u);
    // Two vertices per line, the ray's first, all in one draw. The line asked for while drawing
    // was disabled is not among them: it was dropped, not kept for later.
    ASSERT_EQ(spy.immediateVertices[0].size(), 4u);
    EXPECT_EQ(spy.immediateVertices[0][1].position, Vector3(0, 2, 0));
    EXPECT_EQ(spy.immediateVertices[0][2].color, Color(1, 0, 0));

    Frame(); // the ray lasted one frame; the line lasts 0.05 s
    ASSERT_EQ(spy.immediateVertices.size(), 1u);
    EXPECT_EQ(spy.immediateVertices[0].size(), 2u);
    // 0.05 s is three steps of 1/60 s. With these the line has seen five frames, so the check does
    // not depend on how the third step rounds.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(spy.immediateVertices.empty());
}

TEST_F(RenderSystemTest, BillboardsFaceTheCameraAndDrawFarthestFirstAfterOpaqueGeometry) {
    MakeRenderer(world, "ball", SmallSphere(), MakeMaterial("Standard"), {0, 0, 20});
    GameObject* go = world.CreateGameObject("sparks");
    auto* sparks = go->AddComponent<BillboardRenderer>();
    sparks->SetSharedMaterial(MakeMaterial("Particles/Unlit"));
    // Listed nearest first, so the expected order can only come from sorting by distance.
    sparks->billboards = {{{0, 0, 1}, {2, 2}, 0, Color(1, 0, 0)}, {{0, 0, 3}, {2, 2}, 0, Color(0, 1, 0)}};
    Frame();
    EXPECT_THAT(spy.calls, ElementsAre("frame", "camera", "mesh", "immediate", "end"));
    const std::vector<ImmediateVertex>& v = spy.immediateVertices.at(0);
    // Four vertices per billboard, and both billboards go out in one immediate draw.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, Color(0, 1, 0)) << "the farther one first";
    // The camera looks along +Z: the quad spans x and y, at the billboard's depth.
    EXPECT_EQ(v[0].position, Vector3(-1, -1, 3));
    EXPECT_EQ(v[2].position, Vector3(1, 1, 3));
    EXPECT_EQ(spy.immediateDraws.at(0).material.kind, ShaderKind::Particle);
}

// -- Drawing on demand ------------------------------------------------------------------------

TEST_F(RenderSystemTest, OnDemandOnlyAFrameACaptureWaitsForIsDrawn) {
    MakeRenderer(world, "ball", SmallSphere(), MakeMaterial("Standard"));
    RenderSystem& render = world.GetService<RenderSystem>();
    render.SetDrawOnDemand(true);
    Frame();
    EXPECT_TRUE(spy.meshDraws.empty()) << "no capture waits: the frame is simulated, not drawn";
    int captured = 0;
    // The request makes the next frame a drawn one, and the callback runs within that step. It is
    // used up by it: the frame after is again not drawn and the count stays at 1.
    render.AfterNextFrame([&] { ++captured; });
    Frame();
    EXPECT_EQ(spy.meshDraws.size(), 1u);
    EXPECT_EQ(captured, 1);
    Frame();
    EXPECT_TRUE(spy.meshDraws.empty());
    spy.ClearFrame();
    // Render() draws at once without stepping the world, and does so even in on-demand mode with
    // no capture waiting.
    render.Render();
    EXPECT_EQ(spy.meshDraws.size(), 1u) << "drawn on request, for the picture after the last frame";
}

} // namespace

