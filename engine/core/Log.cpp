#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {

struct SinkEntry {
    std::uint32_t id;
    LogSink sink;
};

struct LogState {
    bool console = true;
    std::unique_ptr<std::ofstream> file;
    std::vector<SinkEntry> sinks;
    std::uint32_t nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    }
    return "?";
}

void Log::Write(LogType type, std::string_view message) {
    LogState& s = State();
    if (s.console) std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), int(message.size()), message.data());
    if (s.file) {
        *s.file << '[' << LogTypeName(type) << "] " << message << '\n';
        s.file->flush();
    }
    // A sink may remove itself while it runs: iterate over a copy.
    const std::vector<SinkEntry> sinks = s.sinks;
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

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.reset();
    if (path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    s.file = std::move(file);
    return true;
}

void Log::Reset() {
    LogState& s = State();
    s.console = true;
    s.file.reset();
    s.sinks.clear();
}

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](LogType type, std::string_view text) {
        lines_.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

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
