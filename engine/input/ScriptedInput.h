// A source that plays a list of timed events: tests and headless runs load one from a small
// text file, and the autoplay bot adds events to one as it goes, like a finger would.
//
// Text format, one event per line; `#` starts a comment, blank lines are ignored, fields are
// separated by blanks. Times are seconds since the run started, never negative and never
// smaller than the line before; positions are pixels from the bottom-left of the screen.
//
//     <time> down <x> <y>      the primary pointer goes down at (x, y)
//     <time> move <x> <y>      the pointer moves to (x, y), held or hovering
//     <time> up [<x> <y>]      the pointer goes up, where the last pointer line left it if
//                              no position is given
//     <time> keydown <KEY>     a key goes down (names as KeyCodeName spells them, any case)
//     <time> keyup <KEY>       a key goes up
//     <time> key <KEY>         a key press: down at <time>, up at the next Poll, so the game
//                              sees it down for exactly one frame whatever the frame rate
//     <time> step <seconds>    frames that start at or after <time> last <seconds>, 0 to
//                              3600 (a recorded run's frame times; headless runs replay them)
//
// For example:
//
//     # tap the middle of a 1080x1920 screen, then pause
//     0.5  down 540 960
//     0.55 up
//     1.0  key P
//
// Errors name the line and what is wrong: "line 3: unknown key 'Foo'".
#pragma once

#include "engine/input/InputSource.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInput final : public InputSource {
public:
    ScriptedInput() = default;

    // Adds an event; events are delivered in time order, those with equal times in the order
    // they were added. An event whose time has already passed goes out at the next Poll.
    void Add(const InputEvent& event);
    // A key press: `key` down at `time`, up at the Poll after the one that delivered the down.
    void AddKeyPress(double time, KeyCode key);

    // Delivered events are consumed.
    void Poll(double now, std::vector<InputEvent>& out) override;

    // Nothing is left to deliver, not even the release of a key press.
    bool finished() const { return queue_.empty() && releaseNext_.empty(); }
    // Events not yet delivered.
    std::size_t pendingCount() const { return queue_.size(); }

    // The frame time in force for a frame starting at `now`: the seconds of the last step line
    // at or before `now`, or `fallback` before the first one (and in scripts without any).
    double StepAt(double now, double fallback) const;
    bool hasSteps() const { return !steps_.empty(); }

    // The script in `text`, or nullopt with `error` set ("line 3: unknown key 'Foo'").
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string& error);
    // The script in a file; errors start with the file's path ("<path>: line 3: ...").
    static std::optional<ScriptedInput> Load(const std::filesystem::path& file,
                                             std::string& error);

private:
    struct Entry {
        InputEvent event;
        bool press = false; // a KeyDown whose KeyUp follows at the next Poll
    };

    void Insert(const Entry& entry);

    std::deque<Entry> queue_;          // undelivered, in delivery order
    std::vector<KeyCode> releaseNext_; // key presses delivered by the last Poll
    struct Step {
        double time;
        double seconds;
    };
    std::vector<Step> steps_; // in time order
};

} // namespace engine
