// The recorder's lines read back as the events the game received, at the same times.
#include "app/record/InputRecorder.h"

#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;

// Turns pointer and key events into text lines, parses them as a script and polls it once,
// expecting equal events back, with times and coordinates unrounded.
TEST(InputRecorderTest, EveryLineReadsBackAsTheSameEventAtTheSameTime) {
    double now = 0.0;
    for (int i = 0; i < 7; ++i) now += 1.0 / 60.0; // a sum with no short decimal form
    const std::vector<InputEvent> events = {
        InputEvent::Pointer(now, InputEventType::PointerDown, {540.3333f, 900.1f}),
        InputEvent::Pointer(now, InputEventType::PointerMove, {1e-3f, 1919.999f}),
        InputEvent::Pointer(now, InputEventType::PointerUp, {0.1f, 0.2f}),
        InputEvent::Key(now, InputEventType::KeyDown, KeyCode::F1),
        InputEvent::Key(now, InputEventType::KeyUp, KeyCode::End),
    };
    std::string text;
    for (const InputEvent& e : events) text += app::InputRecorder::EventLine(now, e) + "\n";
    std::string error;
    std::optional<engine::ScriptedInput> script = engine::ScriptedInput::Parse(text, error);
    ASSERT_TRUE(script) << error;
    std::vector<InputEvent> read;
    // Polls at exactly the recorded time. Had the text rounded that time up, the events would not
    // be due yet and finished() would fail; rounded down, they would compare unequal.
    script->Poll(now, read);
    EXPECT_EQ(read, events);
    EXPECT_TRUE(script->finished());
}

} // namespace
