// The knife pointer under real pointer events on a canvas: where the cutting edge sits on
// screens of any size, landing on the finger and trailing it, the idle frames with their
// prompt, a finger sliding off the touch area; and a stroke over a real fruit that peels,
// with the peeler letting go when the finger lifts or leaves the fruit.
#include "KnifeTestSupport.h"

#include "knife/CameraAndToolController.h"
#include "knife/LaggingEdgePointerController.h"
#include "knife/LevelDriverLink.h"
#include "knife/PeelGameManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"
#include "shell/MainGameManager.h"
#include "shell/QuickSettings.h"
#include "shell/TriggerAreaDetector.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSphere.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace knifetest {
namespace {

using engine::GameObject;
using engine::InputEventType;
using engine::LogType;
using engine::Vector2;
using engine::Vector3;

// Counts the tutorial calls that reach the level driver, so a test can tell how many frames asked
// for the prompt and how many hid it.
class TutorialDriver : public engine::Component, public ILevelDriver {
    PP_COMPONENT(TutorialDriver, engine::Component)
    int hides = 0;
    int shows = 0;
    std::string lastShown;
    void HideTutorial() override { ++hides; }
    void ShowTutorial(const std::string& message) override {
        ++shows;
        lastShown = message;
    }
    void ActionCompleted() override {}
};
PP_DEFINE_TYPE(TutorialDriver)

// A 1080x1920 reference canvas matched to the height, its lower three quarters the touch
// area; the pointer at the canvas centre with its cutting-edge marker; a knife whose camera
// sits at (0, 0, -3) looking along +Z.
class PointerTest : public KnifeTest {
protected:
    static constexpr float MAX_SPEED = 600.0f; // canvas units per second
    // With MAX_SPEED this fixes the trailing distance: 600 * 0.05 = 30 canvas units in one frame.
    static constexpr double DT = 0.05;

    explicit PointerTest(int width = 1080, int height = 1920) {
        // The screen gets its size before the canvas, camera and pointer exist, so nothing built
        // below sees another size.
        engine::Screen::Set(width, height);
        GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        // A match of 1 scales by height alone: 1920 units span the screen's height on any screen,
        // and the width in units varies. 1440x3200 gives 1440 * 0.6 = 864 units across.
        scaler->matchWidthOrHeight = 1.0f;
        canvasObject->AddComponent<engine::Canvas>();

        GameObject* area = world.CreateGameObject("TouchArea", canvasObject->transform());
        auto* areaRect = area->AddComponent<engine::RectTransform>();
        areaRect->anchorMin = {0.0f, 0.0f};
        // With a zero sizeDelta the rect is exactly its anchors, so on a 1920 pixel high screen
        // the area ends at y = 1440. The tests rely on that border when they touch at 1700 and
        // 1800.
        areaRect->anchorMax = {1.0f, 0.75f};
        areaRect->sizeDelta = {0.0f, 0.0f};
        area->AddComponent<engine::Image>();
        area->AddComponent<TriggerAreaDetector>();

        pointerRect = Element("Pointer", canvasObject->transform());
        // The marker is a child of the pointer, so its anchored position is an offset from the
        // pointer and not a place on the canvas.
        marker = Element("Edge", pointerRect->transform());

        camObject = world.CreateGameObject("camera");
        camObject->transform()->SetPosition({0.0f, 0.0f, -3.0f});
        cam = camObject->AddComponent<engine::Camera>();
        target = world.CreateGameObject("target")->transform();
        // The knife comes before the pointer because the pointer's authored fields refer to it,
        // just as the knife's refer to the camera and target.
        knife = AddAuthored<CameraAndToolController>(world.CreateGameObject("knife"), [this](CameraAndToolController& k) {
            k.cam = cam;
            k.targetTrans = target;
        });
        pointer = AddAuthored<LaggingEdgePointerController>(pointerRect->gameObject(), [this](LaggingEdgePointerController& p) {
            p.knifeEdgeTrans = marker;
            p.knifeModelControllerRef = knife;
            p.maxSpeedLimit = MAX_SPEED;
            p.canvScaler = scaler;
        });
        driver = world.CreateGameObject("level")->AddComponent<TutorialDriver>();
        // Linked in the constructor, before a test steps its first frame, so the counts cover
        // every frame of the test.
        LevelDriverLink::Attach(driver);
    }

    engine::RectTransform* Element(const std::string& name, engine::Transform* parent) {
        auto* rt = world.CreateGameObject(name, parent)->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {10.0f, 10.0f};
        return rt;
    }
    float screenH() const { return static_cast<float>(engine::Screen::height()); }
    // Where the finger is, in canvas units from the canvas centre.
    Vector2 CanvasOf(Vector2 screen) const {
        // Canvas units per pixel. This holds only while the scaler matches the height.
        const float k = 1920.0f / screenH();
        // On 1080x1920 the factor is 1, so pixel (300, 400) becomes (300 - 540, 400 - 960) =
        // (-240, -560).
        return screen * k - Vector2(static_cast<float>(engine::Screen::width()), screenH()) * (0.5f * k);
    }
    // One event is followed by exactly one frame, so every Touch adds one frame to the trailing
    // distance and to the show and hide counts.
    void Touch(InputEventType type, Vector2 at) {
        Pointer(type, at);
        Step(1, DT);
    }
    // The world point under a pixel at depth 2.75, where the tests expect the knife's target to
    // float.
    Vector3 FloatPointOver(Vector2 screen) const { return cam->ScreenToWorldPoint({screen.x, screen.y, 2.75f}); }

    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* pointerRect = nullptr;
    engine::RectTransform* marker = nullptr;
    GameObject* camObject = nullptr;
    engine::Camera* cam = nullptr;
    engine::Transform* target = nullptr;
    CameraAndToolController* knife = nullptr;
    LaggingEdgePointerController* pointer = nullptr;
    TutorialDriver* driver = nullptr;
};

// -- The cutting edge on any screen ------------------------------------------------------------

class EdgeOffsetTest : public PointerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The size has to go through the base constructor, because the canvas and pointer are already
    // built by the time this body runs.
    EdgeOffsetTest() : PointerTest(GetParam().first, GetParam().second) {}
};

TEST_P(EdgeOffsetTest, TheCuttingEdgeIsAnEighthOfTheCanvasAboveTheFinger) {
    const auto [w, h] = GetParam();
    Step(1, DT);
    // Canvas units per pixel, for example 1920 / 1280 = 1.5 on the 720x1280 screen.
    EXPECT_FLOAT_EQ(pointer->reverseScaleFactor, 1920.0f / static_cast<float>(h));
    // Half the canvas in units. The x part depends on the aspect ratio: 540 for 1080x1920, 432 for
    // 1440x3200 and 720 for 1536x2048. The y part stays at 960, since the height is always 1920
    // units.
    EXPECT_FLOAT_EQ(pointer->canvasCentreDifference.x, 1920.0f / static_cast<float>(h) * static_cast<float>(w) * 0.5f);
    EXPECT_FLOAT_EQ(pointer->canvasCentreDifference.y, 960.0f);
    // An eighth of 1920 units is 240, the same on every screen; only its size in pixels changes.
    EXPECT_EQ(marker->anchoredPosition(), Vector2(0.0f, 240.0f));
    EXPECT_EQ(pointer->scaledExtraOffsetForCuttingEdge, Vector2(0.0f, 240.0f));

    const Vector2 finger{static_cast<float>(w) * 0.3f, static_cast<float>(h) * 0.2f};
    Touch(InputEventType::PointerDown, finger);
    EXPECT_NEAR(pointer->targetMousePos.x, finger.x, 1e-2f);
    // In pixels the offset is 240 units divided by 1920 / h, which is h / 8: 160 on a 1280 high
    // screen, 400 on a 3200 high one.
    EXPECT_NEAR(pointer->targetMousePos.y, finger.y + static_cast<float>(h) * 0.125f, 1e-2f);
    // The knife has the new point in the same frame as the touch, with no frame of delay.
    EXPECT_EQ(knife->savedMousePos, pointer->targetMousePos);
}

// The first two screens share one aspect ratio, the third is narrower for its height and the last
// is wider, so a mix-up of width and height would show.
INSTANTIATE_TEST_SUITE_P(Screens, EdgeOffsetTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1440, 3200},
                                           std::pair{1536, 2048}),
                         [](const auto& p) { return std::to_string(p.param.first) + "x" + std::to_string(p.param.second); });

// -- Trailing the finger -----------------------------------------------------------------------

TEST_F(PointerTest, BeforeAnyTouchTheKnifeRestsUnderTheScreenCentre) {
    Step(1, DT);
    // The eighth of a screen is not added before a touch: the knife is at y = 960, not at 960 +
    // 240 = 1200.
    EXPECT_EQ(knife->savedMousePos, Vector2(540.0f, 960.0f));
    ExpectNear(FloatPointOver({540.0f, 960.0f}), target->position(), 1e-4f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

// A pointer authored off the centre (canvas units: right and down) holds the knife there until
// the first touch, on any screen; the touch still lands on the finger at once.
class RestPlaceTest : public PointerTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    RestPlaceTest() : PointerTest(GetParam().first, GetParam().second) {}
};

TEST_P(RestPlaceTest, BeforeAnyTouchTheKnifeRestsUnderThePointersAuthoredPlace) {
    const auto [w, h] = GetParam();
    const Vector2 place{200.0f, -480.0f};
    // Moved before the first step, so the first frame already finds the pointer at its authored
    // place.
    pointerRect->SetAnchoredPosition(place);
    Step(1, DT);
    const float pixelsPerUnit = static_cast<float>(h) / 1920.0f;
    // 480 units are a quarter of the 1920 unit height, so the rest point is at h / 2 - h / 4. On
    // 1080x2340 a unit is 1.21875 pixels, which gives (783.75, 585).
    const Vector2 rest{static_cast<float>(w) * 0.5f + place.x * pixelsPerUnit, static_cast<float>(h) * 0.25f};
    EXPECT_NEAR(knife->savedMousePos.x, rest.x, 1e-2f);
    EXPECT_NEAR(knife->savedMousePos.y, rest.y, 1e-2f);
    ExpectNear(FloatPointOver(rest), target->position(), 1e-3f);

    const Vector2 finger{static_cast<float>(w) * 0.4f, static_cast<float>(h) * 0.3f};
    Touch(InputEventType::PointerDown, finger);
    // The target is measured from the finger alone; the authored place must leave no trace in it.
    EXPECT_NEAR(pointer->targetMousePos.x, finger.x, 1e-2f);
    EXPECT_NEAR(pointer->targetMousePos.y, finger.y + static_cast<float>(h) * 0.125f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RestPlaceTest, ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2340}),
                         [](const auto& p) { return std::to_string(p.param.first) + "x" + std::to_string(p.param.second); });

TEST_F(PointerTest, TheFirstFrameLandsOnTheFingerAndLaterFramesTrailIt) {
    Step(1, DT);
    const Vector2 a{300.0f, 400.0f}, b{900.0f, 1200.0f};
    Touch(InputEventType::PointerDown, a);
    // Exact equality: the first frame of a touch jumps the whole way, however far the finger is
    // from the rest place, and the speed limit does not apply.
    EXPECT_EQ(pointerRect->anchoredPosition(), CanvasOf(a));
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(driver->hides, 0) << "the tutorial stays on the first frame of a touch";

    Touch(InputEventType::PointerMove, b);
    // From a to b is (600, 800) in canvas units, length 1000, so one frame moves the pointer by
    // (0.6, 0.8) * 30 = (18, 24).
    const Vector2 step = engine::Normalized(CanvasOf(b) - CanvasOf(a)) * (MAX_SPEED * static_cast<float>(DT));
    EXPECT_NEAR(pointerRect->anchoredPosition().x, CanvasOf(a).x + step.x, 1e-3f);
    EXPECT_NEAR(pointerRect->anchoredPosition().y, CanvasOf(a).y + step.y, 1e-3f);
    EXPECT_EQ(driver->hides, 1) << "hidden from the second frame on";

    Step(31, DT); // 30 units a frame: 960 of the 1000 from a to b
    // The move above was one trailing frame and these are 31 more: 32 * 30 = 960, which leaves 40.
    EXPECT_NEAR(engine::Magnitude(CanvasOf(b) - pointerRect->anchoredPosition()), 40.0f, 1e-2f);
    // The first of these frames covers 30 of the remaining 40 and the second only the last 10, so
    // an overshoot would fail the exact comparison below.
    Step(2, DT);
    EXPECT_EQ(pointerRect->anchoredPosition(), CanvasOf(b)) << "it settles exactly on the finger";
    // One hide for the first trailing frame, 31 for the long run and 2 for the last steps; the
    // landing frame adds none.
    EXPECT_EQ(driver->hides, 34);
    EXPECT_EQ(driver->shows, 1) << "only the idle frame before the touch asked for the prompt";
}

TEST_F(PointerTest, IdleFramesAskForThePromptEveryFrame) {
    Step(5, DT);
    EXPECT_EQ(driver->shows, 5);
    EXPECT_EQ(driver->lastShown, "DRAG TO PEEL");
    EXPECT_EQ(driver->hides, 0);
}

TEST_F(PointerTest, AFingerSlidingOffTheAreaIsTreatedAsLifted) {
    Step(1, DT);
    const Vector2 inside{540.0f, 600.0f};
    Touch(InputEventType::PointerDown, inside);
    // The edge point, not the finger: (540, 600 + 240) = (540, 840). It is kept to show that
    // sliding off leaves the knife there.
    const Vector2 edge = knife->savedMousePos;
    const int shows = driver->shows;

    Touch(InputEventType::PointerMove, {540.0f, 1700.0f}); // the top quarter: off the area
    // No PointerUp is sent here. Leaving the area alone clears the flag, and the marker and the
    // prompt react in that same frame.
    EXPECT_FALSE(TriggerAreaDetector::pressedOn);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(driver->shows, shows + 1);
    EXPECT_EQ(knife->savedMousePos, edge) << "the knife rests at the last screen point";
    ExpectNear(FloatPointOver(edge), target->position(), 1e-4f);

    Touch(InputEventType::PointerMove, {540.0f, 700.0f}); // back on while held
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    // The finger returns 100 units above its old place, but the pointer covers only 30 of them. A
    // jump as on a new touch would give 100, and measuring from the old place also shows that the
    // pointer stayed put while the finger was off.
    const float moved = engine::Magnitude(pointerRect->anchoredPosition() - CanvasOf(inside));
    EXPECT_NEAR(moved, MAX_SPEED * static_cast<float>(DT), 1e-3f) << "it trails again, from where it was";
}

TEST_F(PointerTest, ATouchOutsideTheAreaDoesNotMoveThePointer) {
    Step(1, DT);
    // y = 1800 is above the border at 1440, so this touch starts off the area. The frames count as
    // idle although the finger is down.
    Touch(InputEventType::PointerDown, {540.0f, 1800.0f});
    Step(3, DT);
    EXPECT_EQ(pointerRect->anchoredPosition(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(driver->hides, 0);
    EXPECT_EQ(knife->savedMousePos, Vector2(540.0f, 960.0f));
}

// -- A stroke over a real fruit ----------------------------------------------------------------

class StrokeTest : public PointerTest {
protected:
    StrokeTest() {
        std::array<std::string, engine::LayerMask::LAYER_COUNT> names{};
        // The layers are named before the fruit is built, so a lookup by name during its setup can
        // find the editable mesh layer.
        names[0] = "Default";
        names[8] = PeelableController::EDITABLE_MESH_LAYER_NAME;
        engine::LayerMask::SetNames(names);

        auto settings = std::make_shared<QuickSettings>();
        // The stroke tests count the "Ejected: ..." messages, so this is switched on before any
        // stroke is made.
        settings->showEjectLog = true;
        MainGameManager::settings = settings;

        // The fruit is assembled while dormant and woken by Activate below, once its skin mesh,
        // materials and EditorInit are in place. Activating it earlier would start the controller
        // on a half-built fruit.
        GameObject* fruitObject = world.CreateDormant("Fruit", world.activeScene().handle);
        GameObject* skin = world.CreateGameObject("Skin", fruitObject->transform());
        engine::SphereShape shape;
        shape.longitudeSegments = 96;
        shape.latitudeSegments = 64;
        shape.bottomAlpha = 1.0f; // skin everywhere
        skin->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MakeSphereMesh(shape));
        skin->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
        fruit = fruitObject->AddComponent<PeelableController>();
        fruit->skinMaterial0 = std::make_shared<engine::Material>();
        fruit->EditorInit(false);
        world.Activate(fruitObject);

        world.CreateGameObject("Bin")->AddComponent<TrashManager>()->dontEjectWithPhysics = true;
        peeler = AddAuthored<MeshPeeler>(world.CreateGameObject("Peeler"),
                                         [](MeshPeeler& p) { p.vertexImpressionDistance = 0.01f; });
        Step(2, DT);
        // A gtest ASSERT cannot be used in a constructor, so a failed setup is reported here and
        // the test body still runs.
        EXPECT_TRUE(peeler->isSetUp());
    }
    // The finger's screen point that puts the cutting edge over a world point.
    Vector2 FingerFor(const Vector3& point) const {
        const Vector3 s = cam->WorldToScreenPoint(point);
        // Undoes the edge offset: the finger goes an eighth of the screen below the point, 240
        // pixels at a height of 1920. A point at y = 0 then puts the finger at y = 720, well
        // inside the touch area.
        return {s.x, s.y - screenH() * 0.125f};
    }
    // Drags the finger in small steps from one point over the fruit to another.
    void Drag(const Vector3& from, const Vector3& to, int frames) {
        // Counting starts at 1 because the callers have already put the finger at the start point;
        // the last frame lands exactly on the end. Going from -0.3 to 0.3 in 30 frames moves 0.02
        // a frame.
        for (int i = 1; i <= frames; ++i)
            Touch(InputEventType::PointerMove, FingerFor(from + (to - from) * (static_cast<float>(i) / frames)));
    }

    PeelableController* fruit = nullptr;
    MeshPeeler* peeler = nullptr;
};

TEST_F(StrokeTest, AStrokeOverTheFruitPeelsAndLiftingTheFingerLetsGo) {
    Touch(InputEventType::PointerDown, FingerFor({-0.3f, 0.0f, 0.0f}));
    EXPECT_TRUE(fruit->focusNow);
    Drag({-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, 30);
    EXPECT_GT(peeler->currentProgress, 0.0f);
    // Fatal, because the checks after lifting would pass without proving anything if no peel were
    // running.
    ASSERT_TRUE(peeler->IsGeneratingPeelNow());

    Touch(InputEventType::PointerUp, FingerFor({0.3f, 0.0f, 0.0f}));
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    EXPECT_FALSE(fruit->focusNow);
    // The logged reason tells the two ways of letting go apart, and a count of one means the peel
    // was ejected once.
    EXPECT_EQ(log.Count(LogType::Info, "Ejected: No Input"), 1);
}

TEST_F(StrokeTest, LeavingTheFruitWithTheFingerDownLetsGoToo) {
    Touch(InputEventType::PointerDown, FingerFor({-0.3f, 0.0f, 0.0f}));
    Drag({-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, 30);
    ASSERT_TRUE(peeler->IsGeneratingPeelNow());
    // The finger stays down and runs past the side of the fruit, so the peel must end because the
    // edge misses the skin and not because input stopped.
    Drag({0.3f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f}, 10);
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    EXPECT_EQ(log.Count(LogType::Info, "Ejected: Ray cast missed"), 1);
    EXPECT_TRUE(knife->lastUpdateWasAMiss);
}


TEST_F(StrokeTest, OnceThePeelIsCompleteTheKnifeNeitherPeelsNorAsksForItsPrompt) {
    auto* stage = world.CreateGameObject("Stage")->AddComponent<PeelGameManager>();
    Step(1, DT);
    // Completion is set by hand, so the test need not peel the whole fruit first.
    stage->progressComplete = true;
    // The setup and the step above were idle frames that may have asked for the prompt, so the
    // test compares with this count and not with zero.
    const int shows = driver->shows;
    Step(3, DT);
    EXPECT_EQ(driver->shows, shows) << "idle frames no longer ask for \"DRAG TO PEEL\"";

    const float progress = peeler->currentProgress;
    Touch(InputEventType::PointerDown, FingerFor({-0.3f, 0.0f, 0.0f}));
    Drag({-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, 30);
    // Exact equality is meant: even a single peeled vertex that raised the progress would fail.
    EXPECT_EQ(peeler->currentProgress, progress) << "a drag after completion peels nothing";
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    EXPECT_EQ(driver->shows, shows);
}

} // namespace
} // namespace knifetest
