// A frame of the engine allocates nothing once its objects exist: components waiting to start
// (disabled or inactive), the interface's pointer pass over a canvas with the finger held and
// dragged over a target, and a colour clip sampled onto a graphic every frame. Counted by
// the program's replaced allocation functions (tests/support/AllocationCounter.h).
#include "UiTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "engine/anim/AnimationClip.h"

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

} // namespace
} // namespace uitest
