/*
 * Sends each message to stderr, to an optional file and to the registered sinks, in that order.
 * All settings live in one process-wide LogState, which Write reads for every line. The file's
 * size is counted as lines are written, and RotateIfFull swaps the file once the count reaches the
 * limit. No lock guards the state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct SinkEntry {
    std::uint32_t id;
    LogSink sink;
};

struct LogState {
    bool console = true;
    bool debug = false;
    std::unique_ptr<std::ofstream> file;
    std::string filePath;
    std::uintmax_t fileSize = 0;
    std::vector<SinkEntry> sinks;
    std::uint32_t nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

// Keeps the log file below Log::ROTATE_BYTES: the full file becomes "<path>.1" (replacing
// the one before) and a fresh file starts.
void RotateIfFull(LogState& s) {
    if (!s.file || s.fileSize < Log::ROTATE_BYTES) return;
    // The stream is closed before the rename, since Windows refuses to rename a file that is open
    // this way.
    s.file.reset();
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    // If the rename failed, the old file is still there: it is reopened for appending, so its
    // lines are kept, and its size is read again, so the next line retries the rotation.
    s.file = std::make_unique<std::ofstream>(s.filePath, ec ? std::ios::app : std::ios::trunc);
    s.fileSize = ec ? std::filesystem::file_size(s.filePath, ec) : 0;
    // A null file is how the rest of the code knows that file output is off.
    if (!*s.file) s.file.reset();
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Debug: return "debug";
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    }
    return "?";
}

void Log::Write(LogType type, std::string_view message) {
    LogState& s = State();
    const bool shown = type != LogType::Debug || s.debug;
    // The message is a string_view and need not end in a zero, so its length is passed to fprintf.
    if (s.console && shown)
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), int(message.size()), message.data());
    if (s.file && shown) {
        *s.file << '[' << LogTypeName(type) << "] " << message << '\n';
        // Flushed line by line so that the last messages survive a crash of the process.
        s.file->flush();
        // The 4 covers two brackets, a space and the newline: "ok" as info counts 2 + 4 + 4 = 10
        // bytes.
        s.fileSize += message.size() + std::char_traits<char>::length(LogTypeName(type)) + 4;
        RotateIfFull(s);
    }
    // A sink may remove itself while it runs: iterate over a copy.
    const std::vector<SinkEntry> sinks = s.sinks;
    // Not filtered by `shown`, so sinks get debug lines too. A sink added during this loop first
    // hears the next message.
    for (const SinkEntry& e : sinks) e.sink(type, message);
}

std::uint32_t Log::AddSink(LogSink sink) {
    LogState& s = State();
    const std::uint32_t id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(std::uint32_t id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

void Log::SetDebugEnabled(bool enabled) { State().debug = enabled; }

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.reset();
    s.filePath = path;
    if (path.empty()) return true;
    std::error_code ec;
    // A named pipe would block the start until someone reads it.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        s.filePath.clear();
        // The previous file is already closed here, so this warning reaches only the console and
        // the sinks.
        Write(LogType::Warning, "The log file \"" + path + "\" is not a regular file; logging without it");
        return false;
    }
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    s.file = std::move(file);
    // Appending continues an existing file, so its present size counts towards the limit and may
    // call for a rotation at once.
    s.fileSize = std::filesystem::file_size(path, ec);
    if (ec) s.fileSize = 0;
    RotateIfFull(s);
    return true;
}

void Log::Reset() {
    LogState& s = State();
    s.console = true;
    s.debug = false;
    s.file.reset();
    s.filePath.clear();
    s.fileSize = 0;
    // nextId keeps counting, so a LogCapture that outlives the reset cannot remove a newer sink by
    // holding the same id.
    s.sinks.clear();
}

LogCapture::LogCapture() {
    // The sink captures `this`, so the object must stay at its address and unregister in its
    // destructor.
    sink_ = Log::AddSink([this](LogType type, std::string_view text) {
        lines_.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

// An empty fragment is found in every text, so it counts all lines of the type.
int LogCapture::Count(LogType type, std::string_view fragment) const {
    int n = 0;
    for (const Line& l : lines_)
        if (l.type == type && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const Line& l : lines_)
        if (l.type == type) ++n;
    return n;
}

} // namespace engine
