// The scripted source: a time-ordered queue of events, and the reader of its text format.
#include "engine/input/ScriptedInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <span>

namespace engine {
namespace {

// ---- The text format --------------------------------------------------------------------

enum class Operands { Position, OptionalPosition, Key, Seconds };

// One event word and how its line is read: `operands` picks the operand reader, and `press` marks
// a key down whose release Poll adds by itself.
struct Verb {
    std::string_view word;
    InputEventType type;
    Operands operands;
    bool press;
};

// "keydown" and "key" differ only in `press`. The type given for "step" is a filler that never
// reaches the queue.
constexpr std::array<Verb, 7> VERBS = {{
    {"down", InputEventType::PointerDown, Operands::Position, false},
    {"move", InputEventType::PointerMove, Operands::Position, false},
    {"up", InputEventType::PointerUp, Operands::OptionalPosition, false},
    {"keydown", InputEventType::KeyDown, Operands::Key, false},
    {"keyup", InputEventType::KeyUp, Operands::Key, false},
    {"key", InputEventType::KeyDown, Operands::Key, true},
    {"step", InputEventType::PointerMove, Operands::Seconds, false}, // not an event: a frame time
}};

// The match is exact, so "Down" is unknown even though key names ignore case.
const Verb* FindVerb(std::string_view word) {
    const auto* verb = std::ranges::find(VERBS, word, &Verb::word);
    return verb == VERBS.end() ? nullptr : verb;
}

std::string_view Usage(Operands operands) {
    switch (operands) {
    case Operands::Position: return "<x> <y>";
    case Operands::OptionalPosition: return "[<x> <y>]";
    case Operands::Key: return "<KEY>";
    case Operands::Seconds: return "<seconds>";
    }
    // Reached only by a value outside the enum.
    return "";
}

constexpr double MAX_FRAME_SECONDS = 3600.0;

// '\r' counts as a blank because Load reads in binary: otherwise a CRLF line would end in a field
// such as "960\r" and fail to parse.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The blank-separated fields of one line, its `#` comment dropped.
std::vector<std::string_view> SplitFields(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave i equal to start, so no empty field is added. The fields are views
        // into the script's text and must not outlive it.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A finite number spelled out in full; "inf", "nan" and trailing junk are refused.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and accepts "inf" and "nan", hence the
    // two extra tests: "1.5x" yields 1.5 but leaves ptr short of the end.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The result of one line: an event with its press flag, or, when isStep is set, a frame time that
// takes effect at event.time.
struct ParsedLine {
    InputEvent event;
    bool press = false;
    bool isStep = false; // a step line (a frame time), not an event
    double step = 0.0;
};

// Always returns false, so a reader can set the problem and leave in one statement.
template <class... A>
bool Fail(std::string& problem, fmt::format_string<A...> format, A&&... args) {
    problem = fmt::format(format, std::forward<A>(args)...);
    return false;
}

// Reads the lines of one script in order, remembering what a later line depends on.
class LineReader {
public:
    // Reads a line with at least one field into `line`; false with `problem` set if it is bad.
    bool Read(std::span<const std::string_view> fields, ParsedLine& line, std::string& problem) {
        const std::optional<double> time = ParseNumber(fields[0]);
        if (!time) return Fail(problem, "bad time '{0}'", fields[0]);
        if (*time < 0.0) return Fail(problem, "negative time {0}", *time);
        // Equal times pass. This order is also what keeps steps_ sorted for the binary search in
        // StepAt.
        if (*time < lastTime_) {
            return Fail(problem, "time {0} goes backwards (previous {1})", *time, lastTime_);
        }
        if (fields.size() < 2) return Fail(problem, "missing event after the time");
        const Verb* verb = FindVerb(fields[1]);
        if (!verb) return Fail(problem, "unknown event '{0}'", fields[1]);

        // Overwrites the whole line, so nothing from an earlier use remains; the operand reader
        // then fills in the part its verb needs.
        line = {{*time, verb->type, Vector2{0.0f}, KeyCode::None}, verb->press, false, 0.0};
        // Steps must leave before the pointer update below: their filler type counts as a pointer
        // event and would reset lastPosition_ to (0, 0).
        if (verb->operands == Operands::Seconds) {
            if (!ReadSeconds(*verb, fields.subspan(2), line.step, problem)) return false;
            line.isStep = true;
            lastTime_ = *time;
            return true;
        }
        const bool ok = verb->operands == Operands::Key
                            ? ReadKey(*verb, fields.subspan(2), line.event, problem)
                            : ReadPosition(*verb, fields.subspan(2), line.event, problem);
        if (!ok) return false;
        lastTime_ = *time;
        // Key lines leave the position alone: after "down 540 960" and a "keydown", a bare "up"
        // still lands at (540, 960).
        if (line.event.IsPointer()) lastPosition_ = line.event.position;
        return true;
    }

private:
    bool ReadPosition(const Verb& verb, std::span<const std::string_view> operands,
                      InputEvent& event, std::string& problem) const {
        // A bare "up" before any pointer line gets the initial (0, 0).
        if (operands.empty() && verb.operands == Operands::OptionalPosition) {
            event.position = lastPosition_;
            return true;
        }
        // A single coordinate is refused, also for "up", which takes none or two.
        if (operands.size() != 2) return BadOperands(verb, problem);
        for (int axis = 0; axis < 2; ++axis) {
            const std::optional<double> value = ParseNumber(operands[axis]);
            if (!value) return Fail(problem, "bad coordinate '{0}'", operands[axis]);
            event.position[axis] = static_cast<float>(*value);
        }
        return true;
    }

    static bool ReadKey(const Verb& verb, std::span<const std::string_view> operands,
                        InputEvent& event, std::string& problem) {
        if (operands.size() != 1) return BadOperands(verb, problem);
        const std::optional<KeyCode> key = KeyCodeFromName(operands[0]);
        if (!key) return Fail(problem, "unknown key '{0}'", operands[0]);
        event.key = *key;
        return true;
    }

    static bool ReadSeconds(const Verb& verb, std::span<const std::string_view> operands, double& seconds,
                            std::string& problem) {
        if (operands.size() != 1) return BadOperands(verb, problem);
        // Unreadable and out-of-range values share one message; 0 and 3600 themselves are
        // accepted.
        const std::optional<double> value = ParseNumber(operands[0]);
        // A window's frame can be long (a stall, a drag of the window); the world clamps it anyway.
        if (!value || *value < 0.0 || *value > MAX_FRAME_SECONDS)
            return Fail(problem, "bad frame time '{0}' (seconds from 0 to {1})", operands[0], MAX_FRAME_SECONDS);
        seconds = *value;
        return true;
    }

    static bool BadOperands(const Verb& verb, std::string& problem) {
        return Fail(problem, "'{0}' expects {1}", verb.word, Usage(verb.operands));
    }

    double lastTime_ = 0.0;
    Vector2 lastPosition_{0.0f}; // where the last pointer line left the pointer
};

} // namespace

// ---- The queue --------------------------------------------------------------------------

void ScriptedInput::Insert(const Entry& entry) {
    // After every entry of equal time, so equal times keep the order they were added in.
    const auto at = std::upper_bound(
        queue_.begin(), queue_.end(), entry.event.time,
        [](double time, const Entry& queued) { return time < queued.event.time; });
    // Script lines arrive in time order and land at the back. Events added later may land anywhere
    // in the queue, even at the front.
    queue_.insert(at, entry);
}

void ScriptedInput::Add(const InputEvent& event) { Insert({event, false}); }

void ScriptedInput::AddKeyPress(double time, KeyCode key) {
    // Only the down is queued, because the release time depends on when the next Poll happens.
    Insert({InputEvent::Key(time, InputEventType::KeyDown, key), true});
}

void ScriptedInput::Poll(double now, std::vector<InputEvent>& out) {
    // Releases from the previous Poll go out first, stamped with `now`. A key pressed at 1.0 with
    // Polls at 0.99, 1.01 and 1.03 goes down in the second and up in the third. If the same key is
    // due again, its up precedes the new down, so the second press registers.
    for (KeyCode key : releaseNext_) {
        out.push_back(InputEvent::Key(now, InputEventType::KeyUp, key));
    }
    // Must be cleared before the loop below refills it with this Poll's presses, or their releases
    // would be lost.
    releaseNext_.clear();
    while (!queue_.empty() && queue_.front().event.time <= now) {
        // A reference into the queue, so the pop has to come after its last use.
        const Entry& entry = queue_.front();
        out.push_back(entry.event);
        if (entry.press) releaseNext_.push_back(entry.event.key);
        queue_.pop_front();
    }
}

double ScriptedInput::StepAt(double now, double fallback) const {
    // Finds the first step later than `now`; the one before it is in force. With steps at 0 and 2,
    // a frame at 1.9 uses the first and one at 2.0 the second. Of several steps at one time, the
    // last wins.
    const auto after = std::upper_bound(steps_.begin(), steps_.end(), now,
                                        [](double time, const Step& step) { return time < step.time; });
    return after == steps_.begin() ? fallback : std::prev(after)->seconds;
}

// ---- Reading scripts --------------------------------------------------------------------

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string& error) {
    ScriptedInput script;
    LineReader reader;
    int lineNumber = 0;
    // A last line without a newline sets start to size + 1, which ends the loop. Text ending in a
    // newline gives one more, empty line, which is skipped.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> fields = SplitFields(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so errors show the line number an
        // editor would.
        ++lineNumber;
        if (fields.empty()) continue;

        ParsedLine line;
        std::string problem;
        if (!reader.Read(fields, line, problem)) {
            error = fmt::format("line {0}: {1}", lineNumber, problem);
            // One bad line rejects the whole script; the entries read so far are dropped.
            return std::nullopt;
        }
        if (line.isStep)
            script.steps_.push_back({line.event.time, line.step});
        else
            script.Insert({line.event, line.press});
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{0}: cannot open the file", file.string());
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The text may go away afterwards: the script holds parsed values, not views into it.
    std::optional<ScriptedInput> script = Parse(text, error);
    // The message is formatted into a new string before the assignment, so `error` can be both
    // input and result.
    if (!script) error = fmt::format("{0}: {1}", file.string(), error);
    return script;
}

} // namespace engine
