// A frame of the engine allocates nothing once its objects exist: components waiting to start
// (disabled or inactive), the interface's pointer pass over a canvas with the finger held and
// dragged over a target, a colour clip sampled onto a graphic every frame, and the canvas's
// draw list with mesh effects and a mask's cut. Counted by the program's replaced allocation
// functions (tests/support/AllocationCounter.h).
#include "UiTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/UiDraw.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"

#include <nlohmann/json.hpp>

namespace uitest {
namespace {

class FrameAllocationTest : public UiTest {
protected:
    // Steps frames with allocations counted; the pointer events are queued beforehand.
    int CountedFrames(int frames) {
        int allocations = 0;
        for (int i = 0; i < frames; ++i) {
            testsupport::StartCountingAllocations();
            world_.Step(FRAME);
            clip->Sample(*target->transform(), float(i) * float(FRAME));
            allocations += testsupport::StopCountingAllocations();
        }
        return allocations;
    }

    void SetUp() override {
        Canvas* canvas = MakeCanvas();
        target = MakeTarget("Button", canvas->transform(), Vector2(0, 0), Vector2(400, 400));
        // Waiting to start: one disabled, one on an inactive object.
        world_.CreateGameObject("Disabled")->AddComponent<PointerRecorder>()->SetEnabled(false);
        GameObject* inactive = world_.CreateGameObject("Inactive");
        inactive->AddComponent<PointerRecorder>();
        inactive->SetActive(false);
        std::string error;
        clip = AnimationClip::FromJson(
            Json::parse(R"({"length": 1, "loop": true, "tracks": [{"property": "color", "colorProperty": "_Color",
                            "a": [[0, 0], [1, 1]]}]})"),
            "pulse", error);
        ASSERT_TRUE(clip) << error;
        Step(2);
    }

    PointerRecorder* target = nullptr;
    std::shared_ptr<AnimationClip> clip;
};

TEST_F(FrameAllocationTest, AHeldAndDraggedFingerOverTheInterfaceAllocatesNothing) {
    const Vector2 centre(540, 960);
    Pointer(InputEventType::PointerDown, centre);
    Step(2); // the press and the hover lists are made here
    for (int i = 0; i < 60; ++i)
        script_.Add(InputEvent::Pointer(world_.time().realtimeSinceStartup + FRAME * (double(i) + 0.5),
                                        InputEventType::PointerMove, centre + Vector2(float(i % 20), 0.0f)));
    EXPECT_EQ(CountedFrames(60), 0);
    EXPECT_FALSE(journal_.empty()) << "the finger's press reached the target";
}

TEST_F(FrameAllocationTest, AnIdleFrameAllocatesNothing) {
    EXPECT_EQ(CountedFrames(60), 0);
}

// The coin counter's make-up: a pill with a drop shadow, a coin with an outline, and a shine
// that sweeps inside a masked window on the coin (cut through every frame as it moves).
TEST_F(FrameAllocationTest, DrawingACanvasWithEffectsAndAMaskedGraphicAllocatesNothing) {
    Canvas* canvas = MakeCanvas("Counter");
    RectTransform* pill = MakeElement("Pill", canvas->transform(), {0.5f, 0.5f}, {0, 300}, {400, 100});
    pill->gameObject()->AddComponent<Image>();
    pill->gameObject()->AddComponent<Shadow>();
    RectTransform* coin = MakeElement("Coin", pill->transform(), {0.5f, 0.5f}, {150, 0}, {80, 80});
    coin->gameObject()->AddComponent<Image>();
    coin->gameObject()->AddComponent<Outline>();
    RectTransform* window = MakeElement("Window", coin->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    window->gameObject()->AddComponent<RectMask>();
    RectTransform* shine = MakeElement("Shine", window->transform(), {0.5f, 0.5f}, {-60, 0}, {20, 80});
    shine->gameObject()->AddComponent<Image>();
    std::vector<const UiDrawList*> lists;
    const auto build = [&](int i) {
        shine->SetAnchoredPosition(Vector2(float(i % 12) * 10.0f - 60.0f, 0.0f));
        UiDrawSources::Collect(lists);
    };
    for (int i = 0; i < 12; ++i) build(i); // every place of the sweep once: the lists' room
    testsupport::StartCountingAllocations();
    for (int i = 0; i < 60; ++i) build(i);
    const int allocations = testsupport::StopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    build(6); // the shine across the window's middle
    const UiDrawList& list = canvas->drawList();
    // The pill and its shadow, the coin and eight outline copies, the cut shine: all drawn.
    EXPECT_GE(list.vertices.size(), std::size_t(4 * 2 + 4 * 9 + 3));
}

} // namespace
} // namespace uitest
