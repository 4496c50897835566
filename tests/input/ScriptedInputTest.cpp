// The scripted source: delivery order, key presses, the text format and its errors, files.
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

namespace engine {

// Fills a ScriptedInput by hand, from text or from a file, then polls it and compares whole event
// lists. Pointer and Key build events, PollAt takes what one poll delivers, and Drain polls twice
// so that the releases owed by key presses come out too. The error tests compare complete
// messages, so their wording, line numbers included, is part of what is checked. Step lines are
// read through StepAt and stay out of the event list. The file tests add a temporary file around
// the same parser.
void PrintTo(const InputEvent& e, std::ostream* os) {
    *os << "{t " << e.time << ", type " << static_cast<int>(e.type) << ", (" << e.position.x
        << ", " << e.position.y << "), " << KeyCodeName(e.key) << "}";
}

namespace {

using T = InputEventType;

InputEvent Pointer(double time, T type, float x, float y) {
    return InputEvent::Pointer(time, type, {x, y});
}
InputEvent Key(double time, T type, KeyCode key) { return InputEvent::Key(time, type, key); }

// Starts from an empty list because Poll appends; the result is what this one poll delivered.
std::vector<InputEvent> PollAt(ScriptedInput& script, double now) {
    std::vector<InputEvent> out;
    script.Poll(now, out);
    return out;
}

// Everything a script holds, key press releases included: two polls far in the future.
constexpr double LATER = 1000.0;
// A key press release is stamped with the time of the poll that delivers it, so expected lists end
// with a KeyUp at LATER.
std::vector<InputEvent> Drain(ScriptedInput& script) {
    std::vector<InputEvent> out;
    script.Poll(LATER, out);
    script.Poll(LATER, out);
    return out;
}

TEST(ScriptedInputTest, DeliversDueEventsInTimeOrderStableForEqualTimes) {
    ScriptedInput script;
    // Added in the order 2, 1, 1, 3 to show that the script sorts by time, while the two events at
    // 1 keep the order they were added in.
    script.Add(Key(2, T::KeyDown, KeyCode::A));
    script.Add(Key(1, T::KeyDown, KeyCode::B));
    script.Add(Key(1, T::KeyUp, KeyCode::B));
    script.Add(Key(3, T::KeyUp, KeyCode::A));

    EXPECT_TRUE(PollAt(script, 0.5).empty());
    // An event whose time equals the poll time is already due.
    EXPECT_EQ(PollAt(script, 1),
              (std::vector{Key(1, T::KeyDown, KeyCode::B), Key(1, T::KeyUp, KeyCode::B)}));
    // Events keep their own time, here 2, and don't take on the time of the poll.
    EXPECT_EQ(PollAt(script, 2.5), (std::vector{Key(2, T::KeyDown, KeyCode::A)}));
    EXPECT_EQ(script.pendingCount(), 1u);
    EXPECT_FALSE(script.finished());
    EXPECT_EQ(PollAt(script, 3), (std::vector{Key(3, T::KeyUp, KeyCode::A)}));
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInputTest, PollAppendsToWhatIsThere) {
    ScriptedInput script;
    script.Add(Pointer(1, T::PointerDown, 1, 2));
    // The Tab event is already in the list and must survive, in front of what the poll adds.
    std::vector<InputEvent> out{Key(0, T::KeyDown, KeyCode::Tab)};
    script.Poll(1, out);
    EXPECT_EQ(out,
              (std::vector{Key(0, T::KeyDown, KeyCode::Tab), Pointer(1, T::PointerDown, 1, 2)}));
}

TEST(ScriptedInputTest, KeyPressReleasesFirstThingAtTheNextPoll) {
    ScriptedInput script;
    script.AddKeyPress(1, KeyCode::Space);
    script.Add(Pointer(2, T::PointerDown, 1, 2));

    EXPECT_EQ(PollAt(script, 1.2), (std::vector{Key(1, T::KeyDown, KeyCode::Space)}));
    // The down has gone out, but its release is still owed, so the script isn't finished.
    EXPECT_FALSE(script.finished());
    // The release carries the poll's time, 2, and goes ahead of the scripted event that is due at
    // the same time.
    EXPECT_EQ(PollAt(script, 2),
              (std::vector{Key(2, T::KeyUp, KeyCode::Space), Pointer(2, T::PointerDown, 1, 2)}));
    EXPECT_TRUE(script.finished());
}

// The autoplay bot adds events as it goes, stamped with a time that may already have passed.
TEST(ScriptedInputTest, EventsAddedLateGoOutAtTheNextPoll) {
    ScriptedInput script;
    EXPECT_TRUE(PollAt(script, 5).empty());
    // Stamped 4.9 after the poll at 5 has passed. It is neither lost nor restamped, and goes out
    // at 5.1.
    script.Add(Pointer(4.9, T::PointerMove, 3, 4));
    EXPECT_EQ(PollAt(script, 5.1), (std::vector{Pointer(4.9, T::PointerMove, 3, 4)}));
}

// Besides the plain forms, the rows show that key names ignore case ("keydown a" is A), that
// coordinates may be negative, that # ends a line's content, and that a bare up takes the last
// position, (3, 4) after the move.
TEST(ScriptedInputTest, ParsesValidScripts) {
    const struct {
        const char* name;
        const char* text;
        std::vector<InputEvent> events;
    } cases[] = {
        {"every kind of line",
         "0 down 1 2\n0.5 move 3.5 -4\n1 up 5 6\n1 keydown a\n2 keyup UpArrow\n3 key Space\n",
         {Pointer(0, T::PointerDown, 1, 2), Pointer(0.5, T::PointerMove, 3.5f, -4),
          Pointer(1, T::PointerUp, 5, 6), Key(1, T::KeyDown, KeyCode::A),
          Key(2, T::KeyUp, KeyCode::UpArrow), Key(3, T::KeyDown, KeyCode::Space),
          Key(LATER, T::KeyUp, KeyCode::Space)}},
        {"comments, blank lines, tabs and CRLF",
         "# a tap\r\n\r\n  0.1\tdown 1 2   # finger lands\r\n   \n0.2 up 1 2",
         {Pointer(0.1, T::PointerDown, 1, 2), Pointer(0.2, T::PointerUp, 1, 2)}},
        {"up without a position stays where the pointer was", "0 down 1 2\n1 move 3 4\n2 up",
         {Pointer(0, T::PointerDown, 1, 2), Pointer(1, T::PointerMove, 3, 4),
          Pointer(2, T::PointerUp, 3, 4)}},
        {"equal times keep the file's order", "1 keyup A\n1 keydown A\n1 keyup A",
         {Key(1, T::KeyUp, KeyCode::A), Key(1, T::KeyDown, KeyCode::A),
          Key(1, T::KeyUp, KeyCode::A)}},
        {"nothing but comments", "# nothing\n", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<ScriptedInput> script = ScriptedInput::Parse(c.text, error);
        // Fatal, since the script is dereferenced next and is empty after a parse error.
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(Drain(*script), c.events);
    }
}

TEST(ScriptedInputTest, RefusesBadLinesNamingLineAndProblem) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 down 1 2\n\n1 keydown Foo", "line 3: unknown key 'Foo'"},
        {"1 keydown None", "line 1: unknown key 'None'"},
        {"abc down 1 2", "line 1: bad time 'abc'"},
        {"1.5s down 1 2", "line 1: bad time '1.5s'"},
        {"inf down 1 2", "line 1: bad time 'inf'"},
        {"-1 down 1 2", "line 1: negative time -1"},
        {"2 down 1 2\n# later\n1.5 up", "line 3: time 1.5 goes backwards (previous 2)"},
        {"1", "line 1: missing event after the time"},
        {"1 jump", "line 1: unknown event 'jump'"},
        {"1 DOWN 1 2", "line 1: unknown event 'DOWN'"},
        {"1 down 1", "line 1: 'down' expects <x> <y>"},
        {"1 move 1 2 3", "line 1: 'move' expects <x> <y>"},
        {"1 up 1", "line 1: 'up' expects [<x> <y>]"},
        {"1 key", "line 1: 'key' expects <KEY>"},
        {"1 keyup A B", "line 1: 'keyup' expects <KEY>"},
        {"1 down x 2", "line 1: bad coordinate 'x'"},
        {"1 move 1 nan", "line 1: bad coordinate 'nan'"},
        {"1 step", "line 1: 'step' expects <seconds>"},
        {"1 step -0.1", "line 1: bad frame time '-0.1' (seconds from 0 to 3600)"},
        {"1 step 3601", "line 1: bad frame time '3601' (seconds from 0 to 3600)"},
        {"1 step x", "line 1: bad frame time 'x' (seconds from 0 to 3600)"},
        {"2 step 0.1\n1 down 1 2", "line 2: time 1 goes backwards (previous 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

// A recorded run's frame times: each step line holds from its time until the next one.
TEST(ScriptedInputTest, StepLinesGiveTheFrameTimeInForceAndAreNoEvents) {
    std::string error;
    auto script = ScriptedInput::Parse("0 step 0.016666666666666666\n0.5 down 1 2\n"
                                       "0.5 step 0.04\n1.25 step 0.02\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->hasSteps());
    // Of the four lines only the down is an event; the three step lines don't count.
    EXPECT_EQ(script->pendingCount(), 1u);
    const struct {
        double now;
        double step;
    } cases[] = {{0.0, 1.0 / 60.0}, {0.49, 1.0 / 60.0}, {0.5, 0.04}, {1.2, 0.04}, {1.25, 0.02}, {9.0, 0.02}};
    // A step line holds from its own time on: 0.49 still gives 1/60, 0.5 gives 0.04. The
    // comparison is exact, so the long decimal must parse to the same double as 1.0 / 60.0.
    for (const auto& c : cases) EXPECT_EQ(script->StepAt(c.now, 0.5), c.step) << c.now;
    auto plain = ScriptedInput::Parse("0.1 step 0.05\n", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->StepAt(0.05, 0.25), 0.25); // before the first step line: the fallback
}

class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is in the path, so two tests of this fixture never share a file.
        path_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("input_") + info->name() + ".txt");
    }
    // Removing a file that doesn't exist is no error, which the missing-file test needs.
    void TearDown() override { std::filesystem::remove(path_); }

    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before Load opens it.
    void Write(std::string_view text) { std::ofstream(path_, std::ios::binary) << text; }

    std::filesystem::path path_;
};

TEST_F(ScriptFileTest, LoadsAScriptFile) {
    Write("# tap, then pause\n0.5 down 540 960\n0.55 up\n1 key P\n");
    std::string error;
    std::optional<ScriptedInput> script = ScriptedInput::Load(path_, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(Drain(*script), (std::vector{Pointer(0.5, T::PointerDown, 540, 960),
                                           Pointer(0.55, T::PointerUp, 540, 960),
                                           Key(1, T::KeyDown, KeyCode::P),
                                           Key(LATER, T::KeyUp, KeyCode::P)}));
}

TEST_F(ScriptFileTest, ErrorsStartWithThePath) {
    Write("0 down 1 2\n1 hover 3 4\n");
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load(path_, error));
    // Load puts the path in front of the message that Parse gives for the same text.
    EXPECT_EQ(error, path_.string() + ": line 2: unknown event 'hover'");
}

TEST_F(ScriptFileTest, AMissingFileIsAnError) {
    // Nothing was written in this test, so path_ names no file.
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load(path_, error));
    EXPECT_EQ(error, path_.string() + ": cannot open the file");
}

} // namespace
} // namespace engine
