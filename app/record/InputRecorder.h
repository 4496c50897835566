// InputRecorder: writes a run's pointer and key events, as the game received them, in the
// scripted-input format (engine/input/ScriptedInput.h), with the run's seed in a comment and
// each frame's time as step lines, so that
//   peelplate --headless --input FILE --seed N
// replays the run frame for frame: every event is stamped with the time of the frame that
// delivered it, and the headless replay runs the recorded frame times. Lines are flushed as
// they are written, so a run that ends badly still leaves what it had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
class FrameLoop;
class World;
struct InputEvent;
} // namespace engine

namespace app {

class InputRecorder {
public:
    // False, with `error` set, when the file cannot be written.
    bool Open(const std::filesystem::path& file, std::uint64_t seed, std::string& error);
    // Hooks the frames of `loop` and the input phase of `world`; both must outlive the recorder's use.
    void Attach(engine::FrameLoop& loop, engine::World& world);

    // The frame about to start at `now` lasts `seconds` (written when it changes).
    void FrameStep(double now, double seconds);
    // The events the input phase delivered at `now`.
    void FrameInput(double now);

    // The text of one event line: "0.5 down 540 960", "1.25 keydown F1".
    static std::string EventLine(double now, const engine::InputEvent& event);

private:
    std::ofstream out_;
    double lastStep_ = -1.0;
};

} // namespace app
