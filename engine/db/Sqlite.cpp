#include "engine/db/Sqlite.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>

namespace engine {

SqliteException::SqliteException(int extendedCode, const std::string& message)
    : std::runtime_error(message), extendedCode_(extendedCode) {}

// ---------------------------------------------------------------------------------------------

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), statement_(std::exchange(o.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    if (this != &o) {
        if (statement_) sqlite3_finalize(statement_);
        db_ = std::exchange(o.db_, nullptr);
        statement_ = std::exchange(o.statement_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    if (statement_) sqlite3_finalize(statement_);
}

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) throw SqliteException(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void SqliteStatement::BindNull(int index) {
    Check(sqlite3_bind_null(statement_, index));
}
void SqliteStatement::Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
}
void SqliteStatement::Bind(int index, double value) {
    Check(sqlite3_bind_double(statement_, index, value));
}
namespace {
// SQLite binds NULL for a null data pointer; an empty view or vector may have one.
constexpr char kEmpty[1] = {};
const char* DataOrEmpty(std::string_view text) {
    return text.data() ? text.data() : kEmpty;
}
}  // namespace

void SqliteStatement::Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text64(statement_, index, DataOrEmpty(text), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}
void SqliteStatement::BindStatic(int index, std::string_view text) {
    Check(sqlite3_bind_text64(statement_, index, DataOrEmpty(text), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void SqliteStatement::Bind(int index, const SqlValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                BindNull(index);
            } else if constexpr (std::is_same_v<V, SqlValue::Blob>) {
                if (v.empty()) {
                    Check(sqlite3_bind_zeroblob(statement_, index, 0));  // an empty blob, not NULL
                } else {
                    Check(sqlite3_bind_blob64(statement_, index, v.data(), v.size(), SQLITE_TRANSIENT));
                }
            } else if constexpr (std::is_same_v<V, std::string>) {
                Bind(index, std::string_view(v));
            } else {
                Bind(index, v);
            }
        },
        value.Variant());
}

int SqliteStatement::ParameterCount() const {
    return sqlite3_bind_parameter_count(statement_);
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Read the message before the reset below replaces the connection's error state.
    SqliteException error(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    sqlite3_reset(statement_);
    throw error;
}

void SqliteStatement::Reset() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}
std::string_view SqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? std::string_view(name) : std::string_view();
}
bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}
std::string SqliteStatement::ColumnText(int column) const {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}
SqlValue::Blob SqliteStatement::ColumnBlob(int column) const {
    auto data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    if (!data) return {};
    return SqlValue::Blob(data, data + sqlite3_column_bytes(statement_, column));
}
bool SqliteStatement::IsReadOnly() const {
    return sqlite3_stmt_readonly(statement_) != 0;
}

// ---------------------------------------------------------------------------------------------

SqliteConnection::SqliteConnection(const std::string& path, int flags) : path_(path) {
    int openFlags = SQLITE_OPEN_NOMUTEX;
    if (flags & ReadWrite) {
        openFlags |= SQLITE_OPEN_READWRITE;
    } else {
        openFlags |= SQLITE_OPEN_READONLY;
    }
    if (flags & Create) openFlags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db_, openFlags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteException(code, message + ": " + path);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A save file may come from another device: its schema must not run code of its own
    // (triggers and views calling functions) nor switch off the safety of the file format.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

SqliteConnection::~SqliteConnection() {
    cache_.clear();  // statements are finalised before the connection closes
    if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::Throw(int rc) const {
    (void)rc;
    throw SqliteException(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteException(sqlite3_extended_errcode(db_), message);
    }
}

SqliteStatement SqliteConnection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK) Throw(rc);
    SqliteStatement result(db_, statement);
    for (const char* end = sql.data() + sql.size(); tail && tail < end; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            throw SqliteException(SQLITE_ERROR,
                                  "only one statement may be run at a time: " + std::string(sql));
        }
    }
    if (!statement) throw SqliteException(SQLITE_ERROR, "no statement in SQL text: " + std::string(sql));
    return result;
}

SqliteStatement& SqliteConnection::Cached(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second;
    return cache_.emplace(sql, Prepare(sql)).first->second;
}

void SqliteConnection::BeginTransaction() {
    Execute("BEGIN IMMEDIATE");
}
void SqliteConnection::Commit() {
    Execute("COMMIT");
}
void SqliteConnection::Rollback() {
    if (IsInTransaction()) Execute("ROLLBACK");
}
bool SqliteConnection::IsInTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace engine
