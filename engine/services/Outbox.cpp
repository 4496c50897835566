// The outbox on SQLite: opening (and setting aside a file that cannot serve), appending one
// call per transaction with the bound applied in it, and reading the calls back for
// `peelplate --events`.
#include "engine/services/Outbox.h"

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/services/OutboxJson.h"
#include "engine/services/Sqlite.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS events ("
                                     "id INTEGER PRIMARY KEY, time REAL NOT NULL, "
                                     "service TEXT NOT NULL, call TEXT NOT NULL, "
                                     "args TEXT NOT NULL)";
constexpr const char* INSERT_EVENT =
    "INSERT INTO events (time, service, call, args) VALUES (?1, ?2, ?3, ?4)";
// Ids are consecutive: a new row takes the largest id plus one and rows only ever leave from
// the oldest end, so the newest N rows are those above (new id - N). Deleting by that id costs
// only the rows it removes; counting N rows down from the newest (LIMIT 1 OFFSET N) would walk
// all of them on every call, about 0.35 ms at 10,000. Should a gap appear (another program
// deleting rows), fewer than N would be kept, never more.
constexpr const char* TRIM_EVENTS = "DELETE FROM events WHERE id <= ?1";
constexpr const char* SELECT_EVENTS =
    "SELECT id, time, service, call, args FROM events ORDER BY id";

// Another connection (`peelplate --events` reading, a checkpoint) holds a lock only briefly.
constexpr int BUSY_TIMEOUT_MS = 1000;

double SecondsSinceEpoch() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A named pipe, a device or a socket where the outbox belongs: reading it could block, and it
// is nothing to move aside. (A folder there is set aside like a damaged file.)
bool IsSpecialFile(const fs::path& path) {
    std::error_code ec;
    return Exists(path) && !fs::is_regular_file(path, ec) && !fs::is_directory(path, ec);
}

fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// The data folder is made on demand; returns the warning when it cannot be.
std::string CreateFolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!ec) return {};
    return fmt::format("The outbox folder \"{0}\" cannot be created ({1}); calls are not recorded",
                       folder.string(), ec.message());
}

// Failures that say nothing about the file itself: the next attempt may well succeed, and
// setting aside a good outbox would lose it.
bool IsTransient(int code) {
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

SqliteStatus ReadEvents(SqliteStatement& select, const std::function<void(OutboxEvent)>& emit) {
    int rc = SQLITE_ROW;
    while ((rc = select.Step()) == SQLITE_ROW) {
        emit({select.ColumnInt(0), select.ColumnDouble(1), select.ColumnText(2),
              select.ColumnText(3), select.ColumnText(4)});
    }
    SqliteStatus status = select.Status(rc);
    select.Reset();
    return status;
}

std::string EventLine(const OutboxEvent& e) {
    std::string line = fmt::format("{{\"id\":{0},\"time\":{1},\"service\":", e.id, e.time);
    AppendJsonString(line, e.service);
    line += ",\"call\":";
    AppendJsonString(line, e.call);
    line += ",\"args\":";
    line += e.args.empty() ? std::string("{}") : e.args;
    line += '}';
    return line;
}

} // namespace

// --- Connection --------------------------------------------------------------------------

struct Outbox::Connection {
    SqliteStatus Open(const fs::path& file);
    SqliteStatus Append(double time, std::string_view service, std::string_view call,
                        std::string_view args, int capacity);
    // Lets go of a file that is about to be set aside, leaving it (and its log) as it is.
    void Abandon();

    // Declared first, destroyed last: statements are finalised before their connection.
    SqliteDatabase db;
    SqliteStatement insert;
    SqliteStatement trim;
    SqliteStatement select;
};

SqliteStatus Outbox::Connection::Open(const fs::path& file) {
    if (SqliteStatus s = db.Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !s.ok())
        return s;
    db.SetBusyTimeout(BUSY_TIMEOUT_MS);
    // SQLite quietly opens a write-protected file for reading only; the first call would fail.
    if (db.readOnly()) return {SQLITE_READONLY, "the file is read-only"};

    // Only reads until the file is known to be an outbox, so that a foreign or damaged one is
    // set aside exactly as it was found. The check is the first read: garbage fails it.
    std::string answer;
    if (SqliteStatus s = db.QueryText("PRAGMA quick_check(1)", answer); !s.ok()) return s;
    if (answer != "ok") return {SQLITE_CORRUPT, answer};
    if (SqliteStatus s = db.QueryText("SELECT count(*) FROM sqlite_schema", answer); !s.ok())
        return s;
    if (answer == "0")
        if (SqliteStatus s = db.Exec(CREATE_TABLE); !s.ok()) return s;
    // Another program's tables, or an `events` table of another shape, fail to compile these.
    for (auto [sql, statement] : {std::pair{INSERT_EVENT, &insert}, std::pair{TRIM_EVENTS, &trim},
                                  std::pair{SELECT_EVENTS, &select}})
        if (SqliteStatus s = db.Prepare(sql, *statement); !s.ok()) return s;

    // The write-ahead log costs one sync per commit and never makes a reader block the game.
    // Where the file system cannot share memory for it SQLite keeps its rollback journal,
    // which with synchronous=FULL is just as durable, only slower; so the answer is not checked.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
        if (SqliteStatus s = db.Exec(sql); !s.ok()) return s;
    return {};
}

void Outbox::Connection::Abandon() {
    insert = {};
    trim = {};
    select = {};
    db.CloseKeepingFiles();
}

SqliteStatus Outbox::Connection::Append(double time, std::string_view service,
                                        std::string_view call, std::string_view args,
                                        int capacity) {
    // IMMEDIATE takes the write lock up front, so the insert cannot fail half-way for it.
    if (SqliteStatus s = db.Exec("BEGIN IMMEDIATE"); !s.ok()) return s;
    SqliteStatus s = insert.Execute(time, service, call, args);
    if (s.ok()) s = trim.Execute(db.lastInsertId() - capacity);
    if (s.ok()) s = db.Exec("COMMIT");
    // SQLite may have rolled back already; either way nothing of this call stays.
    if (!s.ok()) db.Exec("ROLLBACK");
    return s;
}

// --- Outbox ------------------------------------------------------------------------------

Outbox::Outbox(fs::path file, int capacity)
    : file_(std::move(file)), capacity_(std::max(1, capacity)), writer_(DurableWriter::Shared()) {
    // On the main thread: no job of this outbox exists yet.
    EnsureOpen();
    LogMessages();
}

Outbox::~Outbox() {
    // The calls still queued use this object.
    Flush();
}

bool Outbox::isOpen() {
    writer_->Drain();
    LogMessages();
    return connection_ != nullptr;
}

bool Outbox::Flush() {
    writer_->Drain();
    LogMessages();
    std::lock_guard lock(toLogMutex_);
    return std::exchange(allStored_, true);
}

void Outbox::Say(std::string message) {
    std::lock_guard lock(toLogMutex_);
    toLog_.push_back(std::move(message));
}

void Outbox::LogMessages() {
    std::vector<std::string> messages;
    {
        std::lock_guard lock(toLogMutex_);
        messages.swap(toLog_);
    }
    for (const std::string& message : messages)
        Log::Warning(message);
}

bool Outbox::EnsureOpen() {
    if (connection_) return true;
    if (const std::string error = CreateFolderOf(file_); !error.empty()) {
        ReportOnce(error);
        return false;
    }
    if (IsSpecialFile(file_)) {
        ReportOnce(fmt::format("The outbox \"{0}\" is not a regular file; calls are not recorded", file_.string()));
        return false;
    }
    auto connection = std::make_unique<Connection>();
    SqliteStatus s = connection->Open(file_);
    if (!s.ok() && !IsTransient(s.code) && Exists(file_)) {
        SetAside(std::move(connection), s.message);
        connection = std::make_unique<Connection>();
        s = connection->Open(file_);
    }
    if (!s.ok()) {
        ReportOnce(fmt::format("The outbox \"{0}\" cannot be opened ({1}); calls are not recorded",
                               file_.string(), s.message));
        return false;
    }
    connection_ = std::move(connection);
    return true;
}

void Outbox::SetAside(std::unique_ptr<Connection> failing, const std::string& reason) {
    // Let go of the file and its locks before renaming it.
    if (failing) failing->Abandon();
    failing.reset();
    const AsideResult moved = MoveAside(file_, ".corrupt-");
    if (!moved.status.ok()) {
        ReportOnce(fmt::format("The outbox \"{0}\" cannot be used ({1}) and could not be moved aside ({2})",
                               file_.string(), reason, moved.status.error));
        return;
    }
    // A write-ahead log or a hot journal left beside the fresh file would be replayed into it:
    // they belong to the file set aside. The shared-memory index is rebuilt on open.
    std::error_code ec;
    for (const char* companion : {"-wal", "-journal"}) {
        if (Exists(WithSuffix(file_, companion)))
            fs::rename(WithSuffix(file_, companion), WithSuffix(moved.aside, companion), ec);
    }
    fs::remove(WithSuffix(file_, "-shm"), ec);
    Say(fmt::format("The outbox \"{0}\" cannot be used ({1}); moved it to \"{2}\" and started a "
                    "fresh one",
                    file_.string(), reason, moved.aside.string()));
}

void Outbox::ReportOnce(const std::string& message) {
    if (!reported_.insert(message).second) return;
    Say(message);
}

void Outbox::Record(std::string_view service, std::string_view call,
                    const nlohmann::ordered_json& args) {
    LogMessages();
    writer_->Post({}, [this, time = SecondsSinceEpoch(), service = std::string(service),
                       call = std::string(call), text = ToJsonText(args)] {
        Append(time, service, call, text);
    });
}

// On the writer thread.
void Outbox::Append(double time, const std::string& service, const std::string& call,
                    const std::string& text) {
    bool stored = EnsureOpen();
    SqliteStatus s;
    if (stored) {
        s = connection_->Append(time, service, call, text, capacity_);
        if (IsDamage(s.code)) {
            // Damage found while writing (a disk fault, another program): treated as at open,
            // and the call goes to the fresh file.
            SetAside(std::move(connection_), s.message);
            stored = EnsureOpen();
            if (stored) s = connection_->Append(time, service, call, text, capacity_);
        }
        if (stored && !s.ok()) {
            ReportOnce(fmt::format("The outbox \"{0}\" could not record a call ({1})", file_.string(),
                                   s.message));
            stored = false;
        }
    }
    if (stored) {
        reported_.clear();
        return;
    }
    std::lock_guard lock(toLogMutex_);
    allStored_ = false;
}

std::vector<OutboxEvent> Outbox::Events() {
    std::vector<OutboxEvent> events;
    // Every call recorded before this read is in the file.
    writer_->Drain();
    LogMessages();
    if (!connection_) return events;
    const SqliteStatus s =
        ReadEvents(connection_->select, [&](OutboxEvent e) { events.push_back(std::move(e)); });
    if (!s.ok())
        ReportOnce(
            fmt::format("The outbox \"{0}\" could not be read ({1})", file_.string(), s.message));
    LogMessages();
    return events;
}

// --- Printing ----------------------------------------------------------------------------

bool PrintOutbox(const fs::path& file, std::ostream& out, std::string& error) {
    // The calls this process recorded before are in the file first.
    DurableWriter::Shared()->Drain();
    // Checked first: opening would create an empty database where there was none.
    if (!Exists(file)) {
        error = fmt::format("There is no outbox at \"{0}\"", file.string());
        return false;
    }
    if (IsSpecialFile(file)) {
        error = fmt::format("The outbox \"{0}\" is not a regular file", file.string());
        return false;
    }
    SqliteDatabase db;
    SqliteStatement select;
    SqliteStatus s = db.Open(file, SQLITE_OPEN_READONLY);
    if (s.ok()) {
        db.SetBusyTimeout(BUSY_TIMEOUT_MS);
        s = db.Prepare(SELECT_EVENTS, select);
    }
    if (s.ok()) s = ReadEvents(select, [&](const OutboxEvent& e) { out << EventLine(e) << '\n'; });
    if (!s.ok()) {
        error = fmt::format("The outbox \"{0}\" cannot be read ({1})", file.string(), s.message);
        return false;
    }
    return true;
}

} // namespace engine
