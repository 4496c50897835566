// The SQLite wrapper's implementation: result codes turned into statuses with the
// connection's own message, and text bound and read back as raw bytes.
#include "engine/services/Sqlite.h"

namespace engine {
namespace {

// Borrowed text: the statement reads it during the step and the bindings are cleared before
// the caller's string can go away, so SQLite need not copy it. (nullptr is SQLITE_STATIC,
// spelled without the header's C-style cast.)
constexpr sqlite3_destructor_type BORROWED = nullptr;

SqliteStatus StatusOf(sqlite3* db, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return {};
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {rc & 0xff, message ? message : sqlite3_errstr(rc)};
}

} // namespace

// --- SqliteStatement ---------------------------------------------------------------------

int SqliteStatement::Bind(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty string is still text.
    const char* bytes = text.data() ? text.data() : "";
    return sqlite3_bind_text64(stmt_.get(), index, bytes, text.size(), BORROWED, SQLITE_UTF8);
}

int SqliteStatement::Bind(int index, double value) {
    return sqlite3_bind_double(stmt_.get(), index, value);
}

int SqliteStatement::Bind(int index, std::int64_t value) {
    return sqlite3_bind_int64(stmt_.get(), index, value);
}

int SqliteStatement::StepToEnd() {
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = Step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStatement::Step() {
    return sqlite3_step(stmt_.get());
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

SqliteStatus SqliteStatement::Status(int rc) const {
    return StatusOf(stmt_ ? sqlite3_db_handle(stmt_.get()) : nullptr, rc);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // Text first, then its length: the order SQLite documents for a stable answer.
    const unsigned char* text = sqlite3_column_text(stmt_.get(), column);
    const int bytes = sqlite3_column_bytes(stmt_.get(), column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// --- SqliteDatabase ----------------------------------------------------------------------

SqliteStatus SqliteDatabase::Open(const std::filesystem::path& file, int flags) {
    Close();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // Even a failed open may hand back a connection (to carry the message); it is closed here.
    std::unique_ptr<sqlite3, CloseConnection> db(raw);
    if (rc != SQLITE_OK) return StatusOf(raw, rc);
    db_ = std::move(db);
    return {};
}

void SqliteDatabase::CloseKeepingFiles() {
    if (!db_) return;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    int persist = 1;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Close();
}

std::int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

bool SqliteDatabase::readOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_.get(), milliseconds);
}

SqliteStatus SqliteDatabase::Exec(const char* sql) {
    return Status(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr));
}

SqliteStatus SqliteDatabase::Prepare(const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.stmt_.reset(raw);
    return Status(rc);
}

SqliteStatus SqliteDatabase::QueryText(const char* sql, std::string& out) {
    SqliteStatement statement;
    if (SqliteStatus s = Prepare(sql, statement); !s.ok()) return s;
    const int rc = statement.Step();
    out = rc == SQLITE_ROW ? statement.ColumnText(0) : std::string();
    return statement.Status(rc);
}

SqliteStatus SqliteDatabase::Status(int rc) const {
    return StatusOf(db_.get(), rc);
}

} // namespace engine
