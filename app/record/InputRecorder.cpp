// The input recorder.
#include "app/record/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/FrameLoop.h"

#include <fmt/format.h>

namespace app {

namespace {

// Turns a run's frame times and input events into text lines. Open must succeed first, since both
// frame callbacks write nothing without a good stream. Attach then connects them: the step
// observer feeds FrameStep, and the input phase feeds FrameInput, which formats each event through
// EventLine.
std::string_view Verb(engine::InputEventType type) {
    switch (type) {
    case engine::InputEventType::PointerDown: return "down";
    case engine::InputEventType::PointerMove: return "move";
    case engine::InputEventType::PointerUp: return "up";
    case engine::InputEventType::KeyDown: return "keydown";
    case engine::InputEventType::KeyUp: return "keyup";
    }
    return "move";
}

} // namespace

bool InputRecorder::Open(const std::filesystem::path& file, std::uint64_t seed, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = fmt::format("{0}: cannot write the recording", file.string());
        return false;
    }
    // Times are written in full (shortest exact form), so the replay sums the same frame times.
    out_ << fmt::format("# peelplate recording: seed {0}\n", seed)
         << fmt::format("# replay: peelplate --headless --input {0} --seed {1}\n", file.string(), seed);
    out_.flush();
    return true;
}

void InputRecorder::Attach(engine::FrameLoop& loop, engine::World& world) {
    // Both callbacks hold bare pointers to this recorder and the world, so the recorder must stay
    // alive and unmoved while frames run.
    loop.SetStepObserver([this, &world](double seconds) { FrameStep(world.time().realtimeSinceStartup, seconds); });
    world.AddHook(engine::FramePhase::Input, [this, &world] { FrameInput(world.time().realtimeSinceStartup); });
}

void InputRecorder::FrameStep(double now, double seconds) {
    // Only changes are written: steps of 0.016, 0.016 and 0.02 give two lines, at the first and
    // third frames. The starting value of -1 lets the first real frame time through.
    if (!out_ || seconds == lastStep_) return;
    lastStep_ = seconds;
    out_ << fmt::format("{0} step {1}\n", now, seconds);
    out_.flush();
}

std::string InputRecorder::EventLine(double now, const engine::InputEvent& e) {
    // Positions as the doubles of their floats: read back as doubles, they give the same floats.
    if (e.IsPointer())
        return fmt::format("{0} {1} {2} {3}", now, Verb(e.type), static_cast<double>(e.position.x),
                           static_cast<double>(e.position.y));
    return fmt::format("{0} {1} {2}", now, Verb(e.type), engine::KeyCodeName(e.key));
}

void InputRecorder::FrameInput(double now) {
    if (!out_) return;
    const auto& events = engine::Input::frameEvents();
    for (const engine::InputEvent& e : events) out_ << EventLine(now, e) << '\n';
    // One flush covers all the frame's events, and frames without input cost no write.
    if (!events.empty()) out_.flush();
}

} // namespace app
