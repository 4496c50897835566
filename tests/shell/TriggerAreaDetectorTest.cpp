// The touch area under real pointer events: pressing, releasing, sliding off and back on,
// and entering with or without a finger down.
#include "ShellTestSupport.h"

#include "shell/TriggerAreaDetector.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace shelltest {
namespace {

using engine::InputEventType;
using engine::Vector2;

// The lower half of a 1080x1920 screen is the touch area; the upper half is outside.
constexpr Vector2 INSIDE{540, 480};
// The area ends at y = 960, half of 1920, so 700 is still inside and the 1500 below is outside.
constexpr Vector2 INSIDE_TOO{300, 700};
constexpr Vector2 OUTSIDE{540, 1500};

class TriggerAreaTest : public ShellTest {
protected:
    TriggerAreaTest() {
        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        area = world.CreateGameObject("TouchArea", canvas->transform());
        auto* rt = area->AddComponent<engine::RectTransform>();
        // The anchors span the full width and the lower half of the canvas, and a zero sizeDelta
        // adds nothing to that, so the area covers y from 0 to 960.
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {1.0f, 0.5f};
        rt->sizeDelta = {0.0f, 0.0f};
        area->AddComponent<engine::Image>();
        area->AddComponent<TriggerAreaDetector>();
    }

    struct Move {
        InputEventType type;
        Vector2 position;
        bool pressedOnAfter;
    };
    // Plays the moves one frame each and checks the flag after each.
    void Play(const std::vector<Move>& moves) {
        // Pointer stamps its event half a frame ahead and Step then runs one full frame, so each
        // move is delivered by its own poll. Queueing several moves before one Step would hide the
        // flag's values in between.
        for (std::size_t i = 0; i < moves.size(); ++i) {
            Pointer(moves[i].type, moves[i].position);
            Step();
            EXPECT_EQ(TriggerAreaDetector::pressedOn, moves[i].pressedOnAfter) << "after move " << i;
        }
    }

    engine::GameObject* area = nullptr;
};

TEST_F(TriggerAreaTest, APressOnTheAreaHoldsUntilTheFingerLifts) {
    Play({{InputEventType::PointerDown, INSIDE, true},
          {InputEventType::PointerMove, INSIDE_TOO, true},
          {InputEventType::PointerUp, INSIDE_TOO, false}});
}

// The flag drops while the finger is still down and returns without a new PointerDown, so it
// follows the pointer's position as well as the press.
TEST_F(TriggerAreaTest, SlidingOffReleasesAndSlidingBackWhileHeldPressesAgain) {
    Play({{InputEventType::PointerDown, INSIDE, true},
          {InputEventType::PointerMove, OUTSIDE, false},
          {InputEventType::PointerMove, INSIDE, true},
          {InputEventType::PointerUp, INSIDE, false}});
}

// The press begins outside, so the area gets no down event of its own and must learn from the
// entering move that the finger is held.
TEST_F(TriggerAreaTest, EnteringWithTheFingerAlreadyDownArmsTheKnife) {
    Play({{InputEventType::PointerDown, OUTSIDE, false},
          {InputEventType::PointerMove, INSIDE, true}});
}

// The same entering move as in the case above but with no finger down, so the flag must wait for
// the press.
TEST_F(TriggerAreaTest, AHoveringPointerDoesNotArmTheKnife) {
    Play({{InputEventType::PointerMove, OUTSIDE, false},
          {InputEventType::PointerMove, INSIDE, false},
          {InputEventType::PointerDown, INSIDE, true}});
}

TEST_F(TriggerAreaTest, DisablingTheAreaReleasesIt) {
    Play({{InputEventType::PointerDown, INSIDE, true}});
    // No PointerUp follows and no frame is stepped, so disabling must clear the flag itself. The
    // flag is static and would otherwise stay true with no enabled area left to release it.
    area->GetComponent<TriggerAreaDetector>()->SetEnabled(false);
    EXPECT_FALSE(TriggerAreaDetector::pressedOn);
}

} // namespace
} // namespace shelltest
