#pragma once
// RAII types over SQLite's C API: a connection, a prepared statement and the values that travel
// as statement parameters. Nothing here knows about records or tables; the game's object-table
// layer sits on top. Every value reaches SQLite as a bound parameter, never as SQL text.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A failed SQLite call. ResultCode() is the primary code (SQLITE_BUSY is 5), ExtendedCode() the
// extended one; what() is SQLite's message for it.
class SqliteException : public std::runtime_error {
public:
    SqliteException(int extendedCode, const std::string& message);
    int ResultCode() const { return extendedCode_ & 0xff; }
    int ExtendedCode() const { return extendedCode_; }

private:
    int extendedCode_;
};

// One parameter or column value. Booleans and enumerations travel as integers, date-times as
// their 64-bit ticks.
class SqlValue {
public:
    using Blob = std::vector<uint8_t>;
    SqlValue() = default;  // NULL
    SqlValue(std::nullptr_t) {}
    SqlValue(bool v) : value_(int64_t{v ? 1 : 0}) {}
    SqlValue(int v) : value_(int64_t{v}) {}
    SqlValue(unsigned v) : value_(int64_t{v}) {}
    SqlValue(long v) : value_(int64_t{v}) {}
    SqlValue(long long v) : value_(int64_t{v}) {}
    SqlValue(float v) : value_(double{v}) {}
    SqlValue(double v) : value_(v) {}
    SqlValue(const char* v) : value_(std::string(v ? v : "")) {}
    SqlValue(std::string v) : value_(std::move(v)) {}
    SqlValue(std::string_view v) : value_(std::string(v)) {}
    SqlValue(DateTime v) : value_(v.Ticks()) {}
    SqlValue(Blob v) : value_(std::move(v)) {}
    template <typename E>
    requires std::is_enum_v<E> SqlValue(E v) : value_(static_cast<int64_t>(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const auto& Variant() const { return value_; }
    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, int64_t, double, std::string, Blob> value_;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters count from 1, as in SQLite. Text and blobs bound with BindStatic must stay
    // alive and unchanged until the statement is reset.
    void BindNull(int index);
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    void BindStatic(int index, std::string_view text);
    void Bind(int index, const SqlValue& value);
    int ParameterCount() const;

    // One step: true while a row is ready, false when done. Errors throw SqliteException.
    bool Step();
    // Back to the start with every parameter cleared; a statement is reset before it is reused.
    void Reset();

    int ColumnCount() const;
    std::string_view ColumnName(int column) const;
    bool IsNull(int column) const;
    // SQLite's storage class of the value: 1 integer, 2 real, 3 text, 4 blob, 5 NULL.
    int ColumnType(int column) const;
    int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    SqlValue::Blob ColumnBlob(int column) const;
    // Whether running it can change the database (false for SELECT, true for DROP, INSERT ...).
    bool IsReadOnly() const;
    sqlite3_stmt* Handle() const { return statement_; }

private:
    void Check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when the scope ends, so a cached statement never stays mid-step.
class StatementReset {
public:
    explicit StatementReset(SqliteStatement& s) : s_(s) {}
    ~StatementReset() { s_.Reset(); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    SqliteStatement& s_;
};

class SqliteConnection {
public:
    enum OpenFlags { ReadOnly = 1, ReadWrite = 2, Create = 4 };
    // How long a statement waits for a lock another connection (or another program) holds
    // before it fails with SQLITE_BUSY. Every connection starts with it; SetBusyTimeout changes
    // it for one connection (a caller on the frame loop waits less and tries again later).
    static constexpr int BusyTimeoutMilliseconds = 1000;

    // Opens (ReadWrite | Create creates a missing file); throws SqliteException on failure.
    SqliteConnection(const std::string& path, int flags);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs SQL text without parameters (pragmas, BEGIN/COMMIT, schema changes).
    void Execute(std::string_view sql);
    // Compiles exactly one statement; text after it is an error, so a string can never smuggle
    // a second statement past a caller that expects one.
    SqliteStatement Prepare(std::string_view sql);
    // A prepared statement kept for this connection and reused; reset it after use.
    SqliteStatement& Cached(const std::string& sql);
    void ClearStatementCache() { cache_.clear(); }
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const { return busyTimeoutMilliseconds_; }

    void BeginTransaction();  // takes the write lock at once (BEGIN IMMEDIATE)
    void Commit();
    void Rollback();
    bool IsInTransaction() const;

    const std::string& Path() const { return path_; }
    sqlite3* Handle() const { return db_; }

    // A consistent image of the whole database taken through SQLite's online backup, without
    // closing this connection: committed transactions still in the WAL are in it. The image is
    // marked as a rollback-journal file, so it opens anywhere, in memory too.
    std::vector<uint8_t> Snapshot();
    // A read-only connection over an image held in memory (nothing touches a file).
    static std::unique_ptr<SqliteConnection> OpenImage(const std::vector<uint8_t>& image);
    // "ok", or SQLite's list of the problems found.
    std::string IntegrityCheck();
    // Moves the WAL's content into the database and truncates the WAL file, as far as other
    // connections allow at once (it never waits for them).
    void Checkpoint();

private:
    SqliteConnection() = default;
    [[noreturn]] void Throw(int rc) const;
    sqlite3* db_ = nullptr;
    std::string path_;
    int busyTimeoutMilliseconds_ = BusyTimeoutMilliseconds;
    std::unordered_map<std::string, SqliteStatement> cache_;
};

// The SQL form of an identifier: wrapped in double quotes, inner quotes doubled.
std::string QuoteIdentifier(std::string_view name);

}  // namespace engine
