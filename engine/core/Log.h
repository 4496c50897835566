// The engine's log: four levels, any number of sinks. Debug lines reach the sinks always,
// the console and the file only when debug output is enabled (off by default), so that
// lines said every frame do not fill the log. Rich-text tags in a message
// ("<color=yellow>") are part of its text; sinks receive it unchanged.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error, Debug };

const char* LogTypeName(LogType type);

using LogSink = std::function<void(LogType, std::string_view)>;

class Log {
public:
    static void Write(LogType type, std::string_view message);

    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... args) {
        Write(LogType::Debug, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Write(LogType::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Write(LogType::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Write(LogType::Error, fmt::format(f, std::forward<A>(args)...));
    }

    // Sinks run in the order they were added. Returns an id for RemoveSink.
    static std::uint32_t AddSink(LogSink sink);
    static void RemoveSink(std::uint32_t id);

    // The console sink (stderr) is on by default; tests and tools may turn it off.
    static void SetConsoleEnabled(bool enabled);
    // Debug lines on the console and in the file too.
    static void SetDebugEnabled(bool enabled);
    // Appends every line to a file (the data folder's log); an empty path closes it. At
    // ROTATE_BYTES the file is renamed to "<path>.1" (one old file kept) and starts afresh.
    static constexpr std::uintmax_t ROTATE_BYTES = 1024 * 1024;
    static bool OpenFile(const std::string& path);

    // Back to the start state: console on, no file, no other sinks.
    static void Reset();
};

// A sink that keeps every line while it lives; tests assert on what was logged.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Lines of the given type whose text contains `fragment`.
    int Count(LogType type, std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const {
        return Count(type, fragment) > 0;
    }
    int Count(LogType type) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    std::uint32_t sink_ = 0;
};

} // namespace engine
