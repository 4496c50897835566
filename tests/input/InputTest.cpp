// Frame semantics of the input facade, driven by scripts: frame k polls at k seconds, so an
// event at time t lands in frame ceil(t).
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failures for positions.
namespace glm {
// Plays small text scripts through the static Input facade and compares what each frame reports
// with a table. Play parses a script into the fixture and makes it the source; the table tests
// then poll at 1, 2, 3 seconds and so on, and check presses, position or movement after each poll.
// Presses bundles the down, held and up answers so that a frame can be compared as one value.
// Input's state outlives a test, so it is reset around each test and again before each table row.
void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
} // namespace glm

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The ASSERT leaves only this helper, so callers wrap Play in ASSERT_NO_FATAL_FAILURE to stop
    // on a script that doesn't parse.
    void Play(std::string_view text) {
        std::string error;
        std::optional<ScriptedInput> parsed = ScriptedInput::Parse(text, error);
        ASSERT_TRUE(parsed) << error;
        // Moved into the member first because Input gets a pointer to the script, and the local
        // one dies when Play returns.
        script_ = std::move(*parsed);
        Input::SetSource(&script_);
    }

    ScriptedInput script_;
};

// down and up tell what happened during the frame, held how the frame ended. That is why TAP has
// both edges but no held, while RETOUCH has all three.
struct Presses {
    bool down, held, up;

    friend bool operator==(const Presses&, const Presses&) = default;
    friend void PrintTo(const Presses& p, std::ostream* os) {
        *os << "{down " << p.down << ", held " << p.held << ", up " << p.up << "}";
    }
};

Presses PointerPresses() {
    return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()};
}
Presses KeyPresses(KeyCode key) {
    return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)};
}

struct PointerFrame {
    Presses presses;
    Vector2 position;
};

// frames[i] is what Input must report after the poll at i + 1 seconds.
struct PointerCase {
    const char* name;
    const char* script;
    std::vector<PointerFrame> frames;
};

constexpr Presses NONE{false, false, false};
constexpr Presses DOWN{true, true, false};
constexpr Presses HELD{false, true, false};
constexpr Presses UP{false, false, true};
constexpr Presses TAP{true, false, true};     // down and up in one frame
constexpr Presses RETOUCH{true, true, true}; // up, then down again, in one frame

TEST_F(InputTest, PointerFramesFollowTheScript) {
    // In the "up and down again" row, the events at 1.5 and 1.6 both fall between the polls at 1
    // and 2, so frame 2 reports RETOUCH at (30, 40). In the first row the bare "3 up" takes its
    // position from the last move, (30, 40).
    const std::vector<PointerCase> cases = {
        {"press, drag, release where the pointer was", "1 down 10 20\n2 move 30 40\n3 up",
         {{DOWN, {10, 20}}, {HELD, {30, 40}}, {UP, {30, 40}}, {NONE, {30, 40}}}},
        {"down and up in one frame", "0.5 down 10 20\n0.6 up 11 21",
         {{TAP, {11, 21}}, {NONE, {11, 21}}}},
        {"up and down again in one frame", "1 down 10 20\n1.5 up\n1.6 down 30 40\n3 up",
         {{DOWN, {10, 20}}, {RETOUCH, {30, 40}}, {UP, {30, 40}}}},
        {"position is the last event's", "0.2 down 1 1\n0.4 move 2 2\n0.6 move 3 3",
         {{DOWN, {3, 3}}, {HELD, {3, 3}}}},
        {"hover moves the position only", "0.5 move 5 6\n1.5 move 7 8",
         {{NONE, {5, 6}}, {NONE, {7, 8}}}},
        {"a second down while held is no new press", "1 down 10 20\n2 down 30 40",
         {{DOWN, {10, 20}}, {HELD, {30, 40}}}},
        {"an up without a down is no release", "1 up 5 5", {{NONE, {5, 5}}}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rows end with the pointer still held; without a reset, the next row would start
        // held and its first down would be no new press.
        Input::Reset();
        ASSERT_NO_FATAL_FAILURE(Play(c.script));
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            Input::Poll(static_cast<double>(i + 1));
            EXPECT_EQ(PointerPresses(), c.frames[i].presses);
            EXPECT_EQ(Input::pointerPosition(), c.frames[i].position);
        }
    }
}

// Movement is summed over the frame: (10, 10) by way of (15, 10) to (20, 12) gives (10, 2). A new
// touch restarts the measure where it lands, so the second row gives (110, 95) - (100, 100) = (10,
// -5) and not the jump from the old touch.
TEST_F(InputTest, PointerDeltaIsThisFramesMovement) {
    const struct {
        const char* name;
        const char* script;
        std::vector<Vector2> deltas;
    } cases[] = {
        {"drag", "1 down 10 10\n1.5 move 15 10\n2 move 20 12\n4 up",
         {{0, 0}, {10, 2}, {0, 0}, {0, 0}}},
        {"a new touch starts where it lands",
         "1 down 10 10\n1.2 up\n1.5 down 100 100\n2 move 110 95",
         {{0, 0}, {10, -5}}},
        {"the first position seen is no movement", "1 move 50 50\n2 move 60 50",
         {{0, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        ASSERT_NO_FATAL_FAILURE(Play(c.script));
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            Input::Poll(static_cast<double>(i + 1));
            EXPECT_EQ(Input::pointerDelta(), c.deltas[i]);
        }
    }
}

// A "key" line stands for a press whose release comes with the next poll, so "1 key Insert" gives
// DOWN, UP, NONE without a keyup line.
TEST_F(InputTest, KeyFramesFollowTheScript) {
    const struct {
        const char* name;
        const char* script;
        KeyCode key;
        std::vector<Presses> frames;
    } cases[] = {
        {"press, hold, release", "1 keydown P\n3 keyup P", KeyCode::P, {DOWN, HELD, UP, NONE}},
        {"down and up in one frame", "0.5 keydown End\n0.6 keyup End", KeyCode::End, {TAP, NONE}},
        {"a key press is down for one frame", "1 key Insert", KeyCode::Insert, {DOWN, UP, NONE}},
        {"repeats while held are no new press", "1 keydown UpArrow\n2 keydown UpArrow",
         KeyCode::UpArrow, {DOWN, HELD}},
        {"an up without a down is no release", "1 keyup LeftArrow", KeyCode::LeftArrow, {NONE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        ASSERT_NO_FATAL_FAILURE(Play(c.script));
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            Input::Poll(static_cast<double>(i + 1));
            EXPECT_EQ(KeyPresses(c.key), c.frames[i]);
            // anyKeyDown follows the down edge alone, so it is false again in frames where the key
            // is merely held.
            EXPECT_EQ(Input::anyKeyDown(), c.frames[i].down);
            EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "another key";
        }
    }
}

TEST_F(InputTest, AnyKeyDownCountsThePointer) {
    ASSERT_NO_FATAL_FAILURE(Play("1 down 5 5"));
    Input::Poll(1);
    EXPECT_TRUE(Input::anyKeyDown());
    // The pointer is still held here, but no new press arrived in this frame.
    Input::Poll(2);
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, MouseButtonZeroIsThePointer) {
    ASSERT_NO_FATAL_FAILURE(Play("1 down 7 8\n2 up"));
    Input::Poll(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Button 1 must stay false throughout, so the pointer answers for button 0 and not for
    // whichever index is asked.
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(7, 8));
    Input::Poll(2);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, WithoutASourceDownsEndButHeldStays) {
    ASSERT_NO_FATAL_FAILURE(Play("1 down 7 8\n1 keydown P"));
    Input::Poll(1);
    Input::SetSource(nullptr);
    // Polling without a source still begins a new frame: the down flags from frame 1 are cleared,
    // but no release event came, so pointer and key remain held.
    Input::Poll(2);
    EXPECT_EQ(PointerPresses(), HELD);
    EXPECT_EQ(KeyPresses(KeyCode::P), HELD);
    EXPECT_EQ(Input::pointerPosition(), Vector2(7, 8));
}

TEST_F(InputTest, EventsForNoKeyAreIgnored) {
    // Built by hand because the text format refuses the name None.
    script_.Add(InputEvent::Key(1, InputEventType::KeyDown, KeyCode::None));
    // A raw number cast to KeyCode gets the same treatment: neither the event nor the query below
    // may register a press.
    script_.Add(InputEvent::Key(1, InputEventType::KeyDown, static_cast<KeyCode>(250)));
    Input::SetSource(&script_);
    Input::Poll(1);
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(250)));
}

TEST_F(InputTest, ResetForgetsStateAndSource) {
    ASSERT_NO_FATAL_FAILURE(Play("1 down 7 8\n1 keydown P\n2 up"));
    Input::Poll(1);
    // Pointer and P are both held at this point, and "2 up" is still waiting in the script. Reset
    // drops the presses without reporting a release, so up is false as well.
    Input::Reset();
    EXPECT_EQ(Input::source(), nullptr);
    EXPECT_EQ(PointerPresses(), NONE);
    EXPECT_EQ(KeyPresses(KeyCode::P), NONE);
    EXPECT_EQ(Input::pointerPosition(), Vector2(0, 0));
    EXPECT_FALSE(Input::anyKeyDown());
}

} // namespace
} // namespace engine
