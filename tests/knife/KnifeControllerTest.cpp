// The knife on the fruit: the ray and its fallback sweep against the editable layer, the
// knife's pose on a hit and off the fruit, the hover animation, the camera rig's poses, the
// smoothing and the knife model made at start.
#include "KnifeTestSupport.h"

#include "knife/CameraAndToolController.h"
#include "peeling/PeelableController.h"

#include "drav/Pool.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Layers.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace knifetest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr int EDITABLE_LAYER = 8;

void NameEditableLayer() {
    std::array<std::string, engine::LayerMask::LAYER_COUNT> names{};
    names[0] = "Default";
    names[EDITABLE_LAYER] = PeelableController::EDITABLE_MESH_LAYER_NAME;
    engine::LayerMask::SetNames(names);
}

std::shared_ptr<engine::AnimatorController> HoverController() {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": {"hover1": false, "hover2": true}, "states": [{"name": "Idle"}]})"),
        "hover", error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

// A camera at (0, 0, -3) looking along +Z at a fruit: a ball of radius 0.5 at the origin on
// the editable layer, behind a small box on the default layer that the knife must ignore.
class KnifeRigTest : public KnifeTest {
protected:
    KnifeRigTest() {
        NameEditableLayer();
        camObject = world.CreateGameObject("camera");
        camObject->transform()->SetPosition({0.0f, 0.0f, -3.0f});
        cam = camObject->AddComponent<engine::Camera>();

        GameObject* fruitObject = world.CreateGameObject("fruit");
        fruitObject->SetLayer(EDITABLE_LAYER);
        fruitObject->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        GameObject* decoy = world.CreateGameObject("decoy");
        decoy->transform()->SetPosition({0.0f, 0.0f, -1.5f});
        decoy->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f));

        rig = Pose("rig", {0, 0, 0}, {0, 0, 0});
        initial = Pose("initial", {0, 5, -5}, {30, 0, 0});
        neutral = Pose("neutral", {0, 0, -1}, {0, 0, 0});
        positive = Pose("positive", {0, 2, -1}, {40, 0, 0});
        negative = Pose("negative", {0, -2, -1}, {-40, 0, 0});
        target = world.CreateGameObject("target")->transform();
        visual = world.CreateGameObject("visual")->transform();
        hover = world.CreateGameObject("hover")->AddComponent<engine::Animator>();
        hover->SetController(HoverController());
        knife = AddAuthored<CameraAndToolController>(world.CreateGameObject("knife"), [this](CameraAndToolController& k) {
            k.cam = cam;
            k.hoverAnim = hover;
            k.targetTrans = target;
            k.visualTrans = visual;
            k.camTrans = rig;
            k.camTrans_Initial = initial;
            k.camTrans_Neutral = neutral;
            k.camTrans_Positive = positive;
            k.camTrans_Negative = negative;
        });
        Step(1, 0.02); // colliders join the physics scene
    }

    Transform* Pose(const std::string& name, const Vector3& local, const Vector3& euler) {
        Transform* t = world.CreateGameObject(name)->transform();
        t->SetLocalPosition(local);
        t->SetLocalEulerAngles(euler);
        return t;
    }
    Vector2 ScreenOf(const Vector3& point) const {
        const Vector3 s = cam->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    // The knife's target turned to face `aim` from where it is, with `up` as the up hint.
    static bool Faces(const Transform* t, const Vector3& aim, const Vector3& up) {
        return engine::Angle(t->rotation(), engine::LookRotation(aim - t->position(), up)) < 0.05f;
    }

    GameObject* camObject = nullptr;
    engine::Camera* cam = nullptr;
    Transform *rig = nullptr, *initial = nullptr, *neutral = nullptr, *positive = nullptr, *negative = nullptr;
    Transform *target = nullptr, *visual = nullptr;
    engine::Animator* hover = nullptr;
    CameraAndToolController* knife = nullptr;
};

// -- Ray and sweep ---------------------------------------------------------------------------

struct RayCase {
    std::string name;
    Vector3 through; // world point the screen point lies over
    bool hits;
    VertexOpMode mode;
};

class KnifeRayTest : public KnifeRigTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(KnifeRayTest, TheRayFallsBackToASweepOfSphereRad) {
    const RayCase& c = GetParam();
    const Vector2 p = ScreenOf(c.through);
    const engine::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
    engine::RaycastHit hit;
    VertexOpMode mode = VertexOpMode::TUNNEL;
    ASSERT_EQ(knife->GetRayCastResult(ray, hit, mode), c.hits);
    if (!c.hits) return;
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(hit.collider->gameObject()->name, "fruit") << "the default layer is not tested";
}

// From the camera the fruit's outline lies at 0.516 units beside the centre in the plane of
// the origin; the sweep reaches 0.1 further (0.62 there).
INSTANTIATE_TEST_SUITE_P(Rays, KnifeRayTest,
                         ::testing::Values(RayCase{"Centre", {0.0f, 0.0f, 0.0f}, true, VertexOpMode::SPHERE},
                                           RayCase{"Inside", {0.3f, 0.2f, 0.0f}, true, VertexOpMode::SPHERE},
                                           RayCase{"Grazing", {0.57f, 0.0f, 0.0f}, true, VertexOpMode::TUNNEL},
                                           RayCase{"Beside", {0.7f, 0.0f, 0.0f}, false, VertexOpMode::SPHERE}),
                         [](const auto& p) { return p.param.name; });

// -- Knife pose ------------------------------------------------------------------------------

TEST_F(KnifeRigTest, AHitPutsTheKnifeOnTheSurfaceAndAMissFloatsItBeforeTheCamera) {
    knife->KnifeMoveUpdate(ScreenOf({0.0f, 0.0f, 0.0f}));
    ExpectNear({0.0f, 0.0f, -0.5f}, target->position(), 1e-3f);
    EXPECT_FALSE(knife->lastUpdateWasAMiss);
    EXPECT_FALSE(hover->GetBool("hover1"));
    EXPECT_FALSE(hover->GetBool("hover2"));

    const Vector2 off = ScreenOf({2.0f, 1.0f, 0.0f});
    knife->KnifeMoveUpdate(off);
    EXPECT_TRUE(knife->lastUpdateWasAMiss);
    EXPECT_TRUE(hover->GetBool("hover1"));
    EXPECT_FALSE(hover->GetBool("hover2"));
    ExpectNear(cam->ScreenToWorldPoint({off.x, off.y, 2.75f}), target->position(), 1e-4f);
    EXPECT_TRUE(Faces(target, camObject->transform()->position(), engine::vec3::up));
    EXPECT_EQ(knife->savedMousePos, off);
}

// The roll of a hit: the world's up on the first hit after a miss; afterwards back along the
// stroke, to the previous hit (across a lifted finger too); a blade held still keeps the roll
// of the last real stroke instead of turning to the noise of a stroke of no length.
enum class Roll { WorldUp, BackAlongTheStroke, LastRealStroke };

struct StrokeCase {
    std::string name;
    std::vector<Vector3> points; // world points the finger's edge passes over, in order
    bool liftBeforeLast;         // the finger lifts before the last point
    Roll roll;
};

class KnifeRollTest : public KnifeRigTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(KnifeRollTest, AHitTurnsTheKnifeToTheSurfaceWithTheStrokesRoll) {
    const StrokeCase& c = GetParam();
    std::vector<Vector3> hits;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        if (c.liftBeforeLast && i + 1 == c.points.size()) knife->NoKnifeUpdate();
        knife->KnifeMoveUpdate(ScreenOf(c.points[i]));
        hits.push_back(target->position());
    }
    ASSERT_FALSE(knife->lastUpdateWasAMiss);
    const Vector3 hit = hits.back();
    Vector3 up = engine::vec3::up;
    if (c.roll == Roll::BackAlongTheStroke) up = hits[hits.size() - 2] - hit;
    if (c.roll == Roll::LastRealStroke) up = hits[hits.size() - 3] - hits[hits.size() - 2];
    EXPECT_TRUE(Faces(target, knife->transform()->position() + engine::Normalized(hit), up));
    ExpectNear(hit, knife->lastHitPoint, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Strokes, KnifeRollTest,
                         ::testing::Values(StrokeCase{"FirstHit", {{0.0f, 0.0f, 0.0f}}, false, Roll::WorldUp},
                                           StrokeCase{"Upward", {{0.1f, -0.2f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.0f}}, false, Roll::BackAlongTheStroke},
                                           StrokeCase{"Sideways", {{-0.2f, 0.0f, 0.0f}, {0.2f, 0.05f, 0.0f}}, false, Roll::BackAlongTheStroke},
                                           StrokeCase{"HeldStill", {{0.2f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.0f}}, false, Roll::LastRealStroke},
                                           StrokeCase{"AfterALift", {{0.0f, -0.2f, 0.0f}, {0.0f, 0.2f, 0.0f}}, true, Roll::BackAlongTheStroke},
                                           StrokeCase{"AfterAMiss", {{0.0f, -0.2f, 0.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}}, false, Roll::WorldUp}),
                         [](const auto& p) { return p.param.name; });

TEST_F(KnifeRigTest, LiftingTheFingerFloatsTheKnifeUnderTheLastPointWithoutEndingTheStroke) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    knife->KnifeMoveUpdate(ScreenOf(a));
    knife->NoKnifeUpdate();
    EXPECT_FALSE(knife->lastUpdateWasAMiss);
    ExpectNear(cam->ScreenToWorldPoint({ScreenOf(a).x, ScreenOf(a).y, 2.75f}), target->position(), 1e-4f);
    EXPECT_TRUE(Faces(target, camObject->transform()->position(), engine::vec3::up));
    knife->KnifeMoveUpdate(ScreenOf({3.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(knife->lastUpdateWasAMiss);
}

TEST_F(KnifeRigTest, TheFruitIsInFocusWhileTheKnifeIsOnIt) {
    PeelableController* fruit = AddAuthored<PeelableController>(world.CreateGameObject("peelable"), [](PeelableController& p) {
        p.vertexGroupList.emplace_back(0, 0, 0, 0.15f);
    });
    knife->KnifeMoveUpdate(ScreenOf({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(fruit->focusNow);
    knife->KnifeMoveUpdate(ScreenOf({3.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(fruit->focusNow);
    knife->KnifeMoveUpdate(ScreenOf({0.0f, 0.0f, 0.0f}));
    knife->NoKnifeUpdate();
    EXPECT_FALSE(fruit->focusNow);
}

// -- Camera rig ------------------------------------------------------------------------------

struct RigCase {
    std::string name;
    Vector3 cameraPosition;
    Vector3 cameraEuler; // the camera looks at the fruit's centre
    float fraction;      // expected blend: +1 positive, 0 neutral, -1 negative
};

class RigPoseTest : public KnifeRigTest, public ::testing::WithParamInterface<RigCase> {};

TEST_P(RigPoseTest, TheBladesPlaceOnTheFruitAimsTheRig) {
    const RigCase& c = GetParam();
    camObject->transform()->SetPosition(c.cameraPosition);
    camObject->transform()->SetEulerAngles(c.cameraEuler);
    knife->KnifeMoveUpdate({540.0f, 960.0f}); // the screen centre: straight at the fruit's centre
    const float f = c.fraction;
    const Transform* pose = f >= 0.0f ? positive : negative;
    const float k = f >= 0.0f ? f : -f;
    ExpectNear(engine::Lerp(neutral->localPosition(), pose->localPosition(), k), knife->posTarget, 1e-3f);
    EXPECT_LT(engine::Angle(knife->rotTarget, engine::Lerp(neutral->localRotation(), pose->localRotation(), k)), 0.1f);
    EXPECT_FLOAT_EQ(knife->rateMultiplier, 1.0f);
}

// The hit normal points back at the camera: a camera above sees the top (normal up, +1), one
// level with the fruit its side (0), one below its bottom (-1); 45 degrees up gives +0.5.
INSTANTIATE_TEST_SUITE_P(Poses, RigPoseTest,
                         ::testing::Values(RigCase{"Top", {0, 3, 0}, {90, 0, 0}, 1.0f},
                                           RigCase{"Side", {0, 0, -3}, {0, 0, 0}, 0.0f},
                                           RigCase{"Bottom", {0, -3, 0}, {-90, 0, 0}, -1.0f},
                                           RigCase{"HalfUp", {0, 2.1213203f, -2.1213203f}, {45, 0, 0}, 0.5f}),
                         [](const auto& p) { return p.param.name; });

TEST_F(KnifeRigTest, TheRigSnapsToTheInitialPoseThenEasesAtItsRate) {
    // Rate 10000 reaches it in the first frame.
    ExpectNear(initial->localPosition(), rig->localPosition(), 1e-4f);
    EXPECT_LT(engine::Angle(initial->localRotation(), rig->localRotation()), 0.01f);

    knife->SetNewTargets(0.0f, 1.0f);
    Step(1, 0.05); // 5 % of the way
    ExpectNear(engine::Lerp(initial->localPosition(), neutral->localPosition(), 0.05f), rig->localPosition(), 1e-4f);

    knife->InitialInputCamSetup();
    EXPECT_FLOAT_EQ(knife->rateMultiplier, 3.0f);
    ExpectNear(neutral->localPosition(), knife->posTarget, 1e-5f);

    knife->SetNewTargets(positive, 2.0f);
    ExpectNear(positive->localPosition(), knife->posTarget, 1e-5f);
    EXPECT_FLOAT_EQ(knife->rateMultiplier, 2.0f);
}

TEST_F(KnifeRigTest, TheVisibleKnifeTrailsTheTarget) {
    target->SetPosition({1.0f, 0.0f, 0.0f});
    target->SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    Step(1, 0.05);
    ExpectNear({0.25f, 0.0f, 0.0f}, visual->position(), 1e-4f); // 5 per second
    // 2 per second: a tenth of the way, as a normalised blend of the two rotations.
    const Quaternion expected = engine::Lerp(engine::quat::identity, target->rotation(), 0.1f);
    EXPECT_LT(engine::Angle(visual->rotation(), expected), 0.01f);
    EXPECT_GT(engine::Angle(visual->rotation(), engine::quat::identity), 8.0f);
}

// -- Model and settings ----------------------------------------------------------------------

TEST_F(KnifeTest, StartMakesTheKnifeModelUnderItsRootThroughThePool) {
    GameObject* prefab = world.CreateDormant("KnifeModel", engine::World::ASSET_SCENE);
    prefab->transform()->SetLocalScale(Vector3(3.0f));
    prefab->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* animator = prefab->AddComponent<engine::Animator>();
    animator->SetController(HoverController());
    Transform* root = world.CreateGameObject("root")->transform();
    root->SetPosition({0.0f, 1.0f, 0.0f});
    auto* knife = AddAuthored<CameraAndToolController>(world.CreateGameObject("knife"), [&](CameraAndToolController& k) {
        k.toolPrefab = prefab;
        k.createRoot = root;
    });
    Step();
    ASSERT_TRUE(knife->toolObject);
    EXPECT_EQ(knife->toolObject->transform()->parent(), root);
    ExpectNear(Vector3(0.0f), knife->toolObject->transform()->localPosition(), 0.0f);
    ExpectNear(Vector3(1.0f), knife->toolObject->transform()->localScale(), 0.0f);
    EXPECT_TRUE(DRAV::Pool::IsPooled(knife->toolObject.get()));
    ASSERT_TRUE(knife->hoverAnim) << "the model's own animator drives the hover";
    EXPECT_EQ(knife->hoverAnim->gameObject(), knife->toolObject.get());
    EXPECT_EQ(knife->knifeABMode(), KnifeOutOfAreaMode::LastPosition);
}

TEST_F(KnifeTest, TheHapticsSwitchIsStoredOnFirstRead) {
    EXPECT_FALSE(engine::Prefs::HasKey("HAPTIC_ACTIVE"));
    EXPECT_TRUE(CameraAndToolController::VibrationStatus().value());
    EXPECT_EQ(engine::Prefs::GetInt("HAPTIC_ACTIVE", -1), 1);
    CameraAndToolController::VibrationStatus().SetValue(false);
    EXPECT_EQ(engine::Prefs::GetInt("HAPTIC_ACTIVE"), 0);
    EXPECT_EQ(&CameraAndToolController::VibrationStatus(), &CameraAndToolController::VibrationStatus());
}

} // namespace
} // namespace knifetest
