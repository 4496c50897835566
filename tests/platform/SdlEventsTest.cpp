// SDL's events as the engine's input and window signals: the mouse and the first finger drive
// the primary pointer in drawable pixels from the bottom-left, keys map by name, and focus,
// minimising and closing become pause, resume and quit.
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlInput.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::sdl;

namespace {

// SDL_Event is a union, so each of these builders fills only the member that belongs to its type.
// `which` tells a real mouse, 0 here, from the one SDL makes up for touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger positions are fractions of the window from 0 to 1 measured from the top left, not points
// as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero `repeat` marks a key-down that the system sends again while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class SdlEventsTest : public ::testing::Test {
protected:
    // A 540 x 960 point window drawn at twice the density.
    const WindowMetrics metrics{540, 960, 1080, 1920};
    // Remembers between calls which mouse button or finger holds the pointer, so the lines of a
    // test are one sequence and cannot be reordered freely.
    PointerTracker pointer;

    // Keeps only the input half of the translation, stamped with the fixed time 1.5; nullopt means
    // the event was dropped.
    std::optional<InputEvent> In(const SDL_Event& e) { return Translate(e, 1.5, metrics, pointer).input; }
};

TEST_F(SdlEventsTest, TheLeftMouseButtonDrivesThePointerInDrawablePixelsFromTheBottomLeft) {
    // The scale is 1080 / 540 = 2 and y is turned over by (960 - 1 - y) * 2: the point (10, 0)
    // becomes (20, 1918), and y = 959 in the next check becomes 0.
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0)),
              InputEvent::Pointer(1.5, InputEventType::PointerDown, {20, 1918}));
    EXPECT_EQ(In(MouseMotion(270, 959)), InputEvent::Pointer(1.5, InputEventType::PointerMove, {540, 0}));
    // The pointer is still held from the first press, so a second press must not start another
    // one.
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)), std::nullopt) << "already down";
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)), std::nullopt);
    // y is (960 - 1 - 479) * 2 = 960. This also frees the pointer, so the touch events below are
    // not dropped merely because a button is down.
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONUP, 270, 479)), InputEvent::Pointer(1.5, InputEventType::PointerUp, {540, 960}));
    // Touches also come as mouse events from the touch "mouse": the finger path has them.
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)), std::nullopt);
    EXPECT_EQ(In(MouseMotion(5, 5, SDL_TOUCH_MOUSEID)), std::nullopt);
}

TEST_F(SdlEventsTest, TheFirstFingerDrivesThePointerUntilItLifts) {
    // x is 0.25 * 1080 = 270 and y is (1 - 0.75) * 1920 = 480. Unlike the mouse there is no step
    // of one point, so a finger at the very top gives 1920 rather than 1918.
    EXPECT_EQ(In(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)), InputEvent::Pointer(1.5, InputEventType::PointerDown, {270, 480}));
    EXPECT_EQ(In(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)), std::nullopt) << "a second finger";
    EXPECT_EQ(In(Finger(SDL_FINGERMOTION, 8, 0.6f, 0.5f)), std::nullopt);
    EXPECT_EQ(In(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)), std::nullopt) << "the mouse while a finger is down";
    EXPECT_EQ(In(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.0f)), InputEvent::Pointer(1.5, InputEventType::PointerMove, {540, 1920}));
    // Lifting a finger that does not hold the pointer must not release it: finger 7 still gets its
    // own PointerUp on the next line.
    EXPECT_EQ(In(Finger(SDL_FINGERUP, 8, 0.6f, 0.5f)), std::nullopt);
    EXPECT_EQ(In(Finger(SDL_FINGERUP, 7, 0.5f, 0.0f)), InputEvent::Pointer(1.5, InputEventType::PointerUp, {540, 1920}));
    // Finger 8 was ignored earlier but is accepted now, since a new touch counts once the pointer
    // is free. The bottom left, (0, 1) in SDL's terms, is (0, 0) here.
    EXPECT_EQ(In(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f)), InputEvent::Pointer(1.5, InputEventType::PointerDown, {0, 0}))
        << "the next finger down takes over";
}

struct KeyCase {
    SDL_Keycode sdl;
    KeyCode key;
};

TEST_F(SdlEventsTest, KeysMapByNameAndRepeatsAreDropped) {
    // Letters, digits, arrows and editing keys are sampled, each going down and up, so a key
    // mapped in one direction only would fail.
    for (const KeyCase& k : {KeyCase{SDLK_p, KeyCode::P}, KeyCase{SDLK_END, KeyCode::End},
                             KeyCase{SDLK_INSERT, KeyCode::Insert}, KeyCase{SDLK_UP, KeyCode::UpArrow},
                             KeyCase{SDLK_DOWN, KeyCode::DownArrow}, KeyCase{SDLK_LEFT, KeyCode::LeftArrow},
                             KeyCase{SDLK_RIGHT, KeyCode::RightArrow}, KeyCase{SDLK_a, KeyCode::A},
                             KeyCase{SDLK_z, KeyCode::Z}, KeyCase{SDLK_0, KeyCode::Alpha0},
                             KeyCase{SDLK_9, KeyCode::Alpha9}, KeyCase{SDLK_ESCAPE, KeyCode::Escape}}) {
        EXPECT_EQ(In(Key(SDL_KEYDOWN, k.sdl)), InputEvent::Key(1.5, InputEventType::KeyDown, k.key)) << KeyCodeName(k.key);
        EXPECT_EQ(In(Key(SDL_KEYUP, k.sdl)), InputEvent::Key(1.5, InputEventType::KeyUp, k.key)) << KeyCodeName(k.key);
    }
    // P is mapped, as shown above, so only the repeat flag can be the cause of the drop.
    EXPECT_EQ(In(Key(SDL_KEYDOWN, SDLK_p, 1)), std::nullopt) << "key repeat";
    EXPECT_EQ(In(Key(SDL_KEYDOWN, SDLK_F5)), std::nullopt) << "a key the engine does not report";
}

TEST_F(SdlEventsTest, WindowEventsBecomePauseResumeAndQuit) {
    // The other half of the translation: the signal alone, with the time left at 0 because a
    // signal is compared without it.
    const auto signal = [&](const SDL_Event& e) { return Translate(e, 0, metrics, pointer).signal; };
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_FOCUS_LOST)), Signal::Pause);
    // Each event is mapped by itself, so a window that loses focus and is minimised gives Pause
    // twice; whoever handles signals must expect repeats.
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_MINIMIZED)), Signal::Pause);
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_FOCUS_GAINED)), Signal::Resume);
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_RESTORED)), Signal::Resume);
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), Signal::Resized);
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_CLOSE)), Signal::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(signal(quit), Signal::Quit);
    // Sent on mobile systems, where an app goes to the background without a window event being
    // needed for the pause.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(signal(background), Signal::Pause);
    // A window event without a meaning for the engine yields None, not an error.
    EXPECT_EQ(signal(Window(SDL_WINDOWEVENT_MOVED)), Signal::None);
}

TEST(SdlInputSourceTest, PollHandsOverTheDueEventsInOrderOnce) {
    SdlInputSource source;
    source.Push(InputEvent::Key(1.0, InputEventType::KeyDown, KeyCode::P));
    source.Push(InputEvent::Key(2.0, InputEventType::KeyUp, KeyCode::P));
    std::vector<InputEvent> out;
    // Only the event of time 1.0 is due at 1.5; the later one stays in the source.
    source.Poll(1.5, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEventType::KeyDown);
    // An event is due at its own time, so 2.0 is included. Poll appends without clearing `out`,
    // hence the size of 2 with the earlier event still first.
    source.Poll(2.0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].type, InputEventType::KeyUp);
    // Events handed over are gone from the source, so a later poll adds nothing.
    source.Poll(3.0, out);
    EXPECT_EQ(out.size(), 2u);
}

} // namespace
