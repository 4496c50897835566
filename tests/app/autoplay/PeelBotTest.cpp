// The bot in a small world of its own: an apple turning in front of a camera, its skin mesh
// and the collider the knife's ray hits. The bot's pointer must bring the blade (an eighth of
// the screen above the finger) onto the fruit, starting at the top. With stand-ins for the
// game's knife (the skin under the blade comes off) and camera rig (the camera rises to show
// the top and sinks to show the bottom) it must peel the whole apple, then let go and ask to
// quit (in a level it leaves the run to the level instead); and the same seed must give the
// same strokes. The long runs peel the apple's light collider mesh instead of its
// 21,000-vertex skin, to keep them quick.
#include "app/autoplay/PeelBot.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace app::autoplay {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr int EDITABLE_LAYER = 8;
constexpr double FRAME = 1.0 / 60.0;
constexpr float TURN_DEGREES_PER_SECOND = 135.0f;
constexpr float BRUSH = 0.07f;
constexpr float PEEL_TARGET_SHARE = 0.96f;
constexpr float CAMERA_DISTANCE = 3.45f;

// What the finger did in one frame, as the game sees it.
struct Touch {
    bool down, held, up;
    Vector2 position;
    friend bool operator==(const Touch&, const Touch&) = default;
};

// The apple on its stand, the camera, and a stand-in for the game's knife.
struct AppleScene {
    static constexpr const char* SKIN = "meshes/apple.glb#skin";
    static constexpr const char* LIGHT_SKIN = "meshes/apple.glb#collider";

    explicit AppleScene(const char* skinMesh = SKIN) {
        world.AddHook(engine::FramePhase::Input, [this] { Input::Poll(world.time().realtimeSinceStartup); });

        engine::GameObject* cameraObject = world.CreateGameObject("camera");
        cameraObject->transform()->SetPosition({0.0f, 0.6f, -3.4f}); // CAMERA_DISTANCE away
        cameraObject->transform()->LookAt(Vector3(0.0f));
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 40.0f;

        fruit = world.CreateGameObject("apple")->transform();
        skin = world.CreateGameObject("skin", fruit)->AddComponent<engine::MeshFilter>();
        skin->SetSharedMesh(LoadMesh(skinMesh));
        if (skin->mesh()->colors().empty())
            skin->mesh()->SetColors(std::vector<engine::Color>(static_cast<std::size_t>(skin->mesh()->vertexCount()),
                                                               engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
        engine::GameObject* collider = world.CreateGameObject("collider", fruit);
        collider->SetLayer(EDITABLE_LAYER);
        collider->AddComponent<engine::MeshCollider>()->SetSharedMesh(LoadMesh("meshes/apple.glb#collider"));
        // The stand turns the fruit before the frame's end, where the bot looks.
        world.AddHook(engine::FramePhase::AfterRoutines, [this] {
            fruit->Rotate(engine::vec3::up, TURN_DEGREES_PER_SECOND * world.time().deltaTime, engine::Space::World);
        });
    }

    static std::shared_ptr<engine::Mesh> LoadMesh(const std::string& path) {
        std::string error;
        auto mesh = engine::Assets::Load<engine::Mesh>(path, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }

    FruitLocator Locator() {
        return [this] {
            return std::optional<FruitView>(FruitView{skin->transform(), skin->mesh().get(), BRUSH,
                                                      engine::LayerMask::GetMask({"EditableMesh"})});
        };
    }
    ProgressReader Progress() {
        return [this] {
            return static_cast<float>(peeled) / (PEEL_TARGET_SHARE * static_cast<float>(skin->mesh()->vertexCount()));
        };
    }

    // Where the knife's ray through the blade (an eighth of the screen above the finger) meets
    // the fruit this frame, if the finger is down and it does.
    std::optional<engine::RaycastHit> BladeHit() const {
        if (!Input::GetPointer()) return std::nullopt;
        const Vector2 blade = Input::pointerPosition() + Vector2(0.0f, 0.125f * 1920.0f);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay({blade.x, blade.y, 0.0f}), hit, 100.0f,
                                      engine::LayerMask::GetMask({"EditableMesh"})))
            return std::nullopt;
        return hit;
    }

    // The stand-in knife and rig: the skin within the brush of the blade's hit comes off, and
    // the camera circles to 40 degrees above the fruit for a blade on its top, 10 for one on its
    // side and 20 below for one underneath.
    void CutWhereTheBladeIs() {
        const std::optional<engine::RaycastHit> hit = BladeHit();
        if (!hit) return;
        const float elevation = 0.1745f + 0.5236f * hit->normal.y;
        camera->transform()->SetPosition(Vector3(0.0f, std::sin(elevation), -std::cos(elevation)) * CAMERA_DISTANCE);
        camera->transform()->LookAt(Vector3(0.0f));
        const Vector3 local = skin->transform()->InverseTransformPoint(hit->point);
        const std::vector<Vector3>& vertices = skin->mesh()->vertices();
        std::vector<engine::Color>& colors = skin->mesh()->EditColors();
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            if (colors[v].a <= 0.0f || engine::SqrMagnitude(vertices[v] - local) > BRUSH * BRUSH) continue;
            colors[v].a = 0.0f;
            ++peeled;
        }
    }

    // Runs `bot` for at most `frames` frames (fewer if the world asks to quit); what the
    // finger did in each.
    std::vector<Touch> Play(PeelBot& bot, int frames, bool cut) {
        bot.Install();
        std::vector<Touch> touches;
        for (int frame = 0; frame < frames && !world.quitRequested(); ++frame) {
            world.Step(FRAME);
            if (cut) CutWhereTheBladeIs();
            touches.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), Input::pointerPosition()});
        }
        return touches;
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    engine::Transform* fruit = nullptr;
    engine::MeshFilter* skin = nullptr;
    int peeled = 0;
};

class PeelBotTest : public ::testing::Test {
protected:
    PeelBotTest() {
        engine::Application::SetContentPath(PP_REPOSITORY_CONTENT_DIR);
        engine::Screen::Set(1080, 1920);
        std::array<std::string, engine::LayerMask::LAYER_COUNT> names{};
        names[0] = "Default";
        names[EDITABLE_LAYER] = "EditableMesh";
        engine::LayerMask::SetNames(names);
    }
    ~PeelBotTest() override {
        Input::Reset();
        engine::Assets::Reset();
        engine::LayerMask::Reset();
        engine::Screen::Reset();
    }
};

TEST_F(PeelBotTest, PutsTheBladeOnTheTurningFruitStartingAtTheTop) {
    AppleScene scene;
    PeelBot bot(scene.world, 1, scene.Locator(), scene.Progress());
    bot.Install();
    int held = 0, onFruit = 0;
    std::optional<Vector3> first;
    for (int frame = 0; frame < 240; ++frame) {
        scene.world.Step(FRAME);
        if (!Input::GetPointer()) continue;
        ++held;
        if (const auto hit = scene.BladeHit()) {
            ++onFruit;
            if (!first) first = hit->point;
        }
    }
    EXPECT_GT(held, 180); // it waits half a second for the scene to settle, then holds
    EXPECT_GE(onFruit, held - 2);
    ASSERT_TRUE(first);
    EXPECT_GT(first->y, 0.35f); // the apple's top is at 0.42
    EXPECT_FALSE(bot.complete());
}

TEST_F(PeelBotTest, WaitsWithoutAFruitOrACamera) {
    AppleScene scene;
    PeelBot bot(scene.world, 1, [] { return std::optional<FruitView>(); }, scene.Progress());
    for (const Touch& touch : scene.Play(bot, 120, false)) EXPECT_FALSE(touch.down || touch.held);
    EXPECT_EQ(bot.input().pendingCount(), 0u);
}

TEST_F(PeelBotTest, PeelsTheWholeFruitThenLetsGoAndQuitsTwoSecondsLater) {
    AppleScene scene(AppleScene::LIGHT_SKIN);
    PeelBot bot(scene.world, 5, scene.Locator(), scene.Progress());
    const std::vector<Touch> touches = scene.Play(bot, 7200, true);
    ASSERT_TRUE(bot.complete()) << "peeled " << scene.peeled << " of " << scene.skin->mesh()->vertexCount();
    EXPECT_TRUE(scene.world.quitRequested());
    EXPECT_LT(touches.size(), 7200u);
    // The last two seconds: the finger is up from the first of them on.
    ASSERT_GT(touches.size(), 130u);
    for (std::size_t frame = touches.size() - 118; frame < touches.size(); ++frame) EXPECT_FALSE(touches[frame].held);
    // It lifted the finger now and then on the way.
    int downs = 0;
    for (const Touch& touch : touches) downs += touch.down ? 1 : 0;
    EXPECT_GT(downs, 1);
}

TEST_F(PeelBotTest, InALevelACompletePeelIsFollowedByHoldsForTheKitchenSteps) {
    AppleScene scene(AppleScene::LIGHT_SKIN);
    const auto running = [] { return std::optional<LevelView>(LevelView{}); };
    PeelBot bot(scene.world, 5, scene.Locator(), [] { return 1.0f; }, PeelBot::Settings{}, running);
    const std::vector<Touch> touches = scene.Play(bot, 600, false);
    int held = 0;
    int downs = 0;
    for (const Touch& touch : touches) {
        held += touch.held ? 1 : 0;
        downs += touch.down ? 1 : 0;
    }
    EXPECT_GT(held, 450) << "the finger stays on the screen for slicing and plating";
    EXPECT_GE(downs, 2) << "and lifts now and then, so the prompts come and go";
    EXPECT_TRUE(bot.complete());
    EXPECT_FALSE(scene.world.quitRequested()); // ten seconds on, the level still decides
}

// Strokes of a fresh scene over 25 seconds (the first lifts come after 10 to 18).
std::vector<Touch> Strokes(std::uint64_t seed) {
    AppleScene scene(AppleScene::LIGHT_SKIN);
    PeelBot bot(scene.world, seed, scene.Locator(), scene.Progress());
    std::vector<Touch> touches = scene.Play(bot, 1500, true);
    Input::Reset();
    return touches;
}

TEST_F(PeelBotTest, TheSameSeedGivesTheSameStrokesAndAnotherSeedLiftsAtOtherTimes) {
    const std::vector<Touch> first = Strokes(9);
    EXPECT_EQ(Strokes(9), first);
    EXPECT_NE(Strokes(10), first);
}

} // namespace
} // namespace app::autoplay
