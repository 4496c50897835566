// The durable outbox: every call made on an outside service, appended with its time and
// arguments to one SQLite file in the data folder ("outbox.sqlite"). Each call is one commit
// (write-ahead log, synchronous=FULL) made on the durable writer thread (DurableWriter.h), in
// the order of the calls and after every settings write handed over before it; Flush() waits
// for them, so a process that dies after a Flush still leaves every call in the file. The
// file keeps the newest `capacity` calls; the oldest go in the same transaction that adds a
// new one.
//
// Table `events`: id INTEGER PRIMARY KEY (grows with every call), time REAL (seconds since the
// Unix epoch, from the system clock: the file spans runs, so a run-relative time would not
// order anything), service TEXT, call TEXT, args TEXT (a JSON object, see OutboxJson.h).
//
// An outbox never throws and never stops the game: a file that cannot be used is logged,
// moved aside and replaced by a fresh one; if even that fails, calls are dropped with a
// warning. Main thread only: the connection is used by the writer thread for the appends and
// by the main thread only after waiting for them; what the writer has to log is logged on the
// main thread at the next call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <set>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DurableWriter;

struct OutboxEvent {
    std::int64_t id = 0;
    double time = 0.0; // seconds since the Unix epoch
    std::string service;
    std::string call;
    std::string args; // JSON object text
};

class Outbox {
public:
    static constexpr const char* FILE_NAME = "outbox.sqlite";
    static constexpr int DEFAULT_CAPACITY = 10000;

    // Opens `file`, creating it and its folder if needed. A file that is not a usable outbox
    // (not a database, corrupt, another schema, read-only, unopenable) is renamed to
    // "<file>.corrupt-<n>" (the first free n; its write-ahead log and journal go along with
    // it), a warning naming the file is logged, and a fresh outbox starts. `capacity` is at
    // least 1.
    explicit Outbox(std::filesystem::path file, int capacity = DEFAULT_CAPACITY);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // Hands one call to the writer thread, which appends and commits it; returns at once. A
    // call that cannot be stored is logged as a warning (the same reason repeating is logged
    // once) at the next call or flush. An outbox that failed to open tries again with each
    // call, so a file that was only busy at start recovers.
    void Record(std::string_view service, std::string_view call,
                const nlohmann::ordered_json& args);
    // Waits until every call recorded so far is committed (or failed); true when all recorded
    // since the last Flush were stored.
    bool Flush();

    // Every stored call, oldest first, after waiting for those still being written. Empty
    // while the outbox is not open.
    std::vector<OutboxEvent> Events();

    // Whether the file is open once the calls recorded so far are written.
    bool isOpen();
    const std::filesystem::path& file() const { return file_; }
    int capacity() const { return capacity_; }

private:
    struct Connection;

    bool EnsureOpen();
    void SetAside(std::unique_ptr<Connection> failing, const std::string& reason);
    void Append(double time, const std::string& service, const std::string& call,
                const std::string& args);
    void ReportOnce(const std::string& message);
    void Say(std::string message);
    // Logs what the writer thread had to say, on the calling (main) thread.
    void LogMessages();

    std::filesystem::path file_;
    int capacity_;
    std::shared_ptr<DurableWriter> writer_;
    // Used by whichever thread runs the outbox's work: the writer's jobs, or the main thread
    // once it has waited for them.
    std::unique_ptr<Connection> connection_;
    // The problems logged since the last success, so that a failure repeating on every call
    // (even one that alternates between two messages) is logged once.
    std::set<std::string> reported_;
    // Handed from the writer thread to the main thread.
    std::mutex toLogMutex_;
    std::vector<std::string> toLog_;
    bool allStored_ = true;
};

// Writes every call in `file` to `out` as one JSON object per line, in id order:
// {"id":1,"time":1734940800.25,"service":"attribution","call":"Start","args":{...}}.
// Waits for the calls this process recorded before. Reads only: a missing, corrupt or foreign file is left as it is, and the reason (naming the
// file) goes to `error` with a false return.
bool PrintOutbox(const std::filesystem::path& file, std::ostream& out, std::string& error);

} // namespace engine
