// A thin RAII layer over the SQLite C API for the outbox: a connection, prepared statements
// whose parameters are always bound by position (never spliced into SQL text), and errors as
// values carrying SQLite's result code and message. Private to engine/services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace engine {

struct SqliteStatus {
    int code = SQLITE_OK; // primary result code (SQLITE_CORRUPT, SQLITE_BUSY, ...)
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
};

class SqliteStatement {
public:
    bool valid() const { return stmt_ != nullptr; }

    // Binds `values` to ?1, ?2, ... and steps until the statement is done; for statements
    // that return no rows. The bindings are cleared afterwards, so nothing borrowed outlives
    // the call.
    template <class... V> SqliteStatus Execute(const V&... values) {
        int index = 0;
        int rc = SQLITE_OK;
        ((rc = rc == SQLITE_OK ? Bind(++index, values) : rc), ...);
        if (rc == SQLITE_OK) rc = StepToEnd();
        SqliteStatus status = Status(rc);
        Reset();
        return status;
    }

    // Row by row: SQLITE_ROW while there is one, then SQLITE_DONE, or an error code.
    int Step();
    // Back to the first row, bindings cleared.
    void Reset();
    SqliteStatus Status(int rc) const;

    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // The stored bytes exactly (embedded NULs and invalid UTF-8 included); empty for NULL.
    std::string ColumnText(int column) const;

private:
    friend class SqliteDatabase;
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };

    int Bind(int index, std::string_view text);
    int Bind(int index, double value);
    int Bind(int index, std::int64_t value);
    int StepToEnd();

    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

class SqliteDatabase {
public:
    // `flags` are sqlite3_open_v2's (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, ...). A
    // previously open connection is closed first. A failed open leaves the object closed.
    SqliteStatus Open(const std::filesystem::path& file, int flags);
    // Statements prepared from this connection must be gone (or reset) before it closes.
    void Close() { db_.reset(); }
    // Closes without copying the write-ahead log into the main file and without deleting it:
    // for a file about to be set aside, whose log is part of what was found.
    void CloseKeepingFiles();
    bool isOpen() const { return db_ != nullptr; }
    bool readOnly() const;
    // The rowid of the last row this connection inserted.
    std::int64_t lastInsertId() const;
    // How long a statement waits for another connection's lock before it fails with
    // SQLITE_BUSY.
    void SetBusyTimeout(int milliseconds);

    // Runs constant SQL, discarding any rows it returns.
    SqliteStatus Exec(const char* sql);
    SqliteStatus Prepare(const char* sql, SqliteStatement& out);
    // The first column of the first row of a constant query ("PRAGMA quick_check").
    SqliteStatus QueryText(const char* sql, std::string& out);

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };

    SqliteStatus Status(int rc) const;

    std::unique_ptr<sqlite3, CloseConnection> db_;
};

} // namespace engine
