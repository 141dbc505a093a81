/*
 * Wraps SQLite connections and statements in owning types that turn error codes into
 * SqliteException. Connections opened on a path go through a VFS registered once here, which
 * consults FileWriteFaults before each write and forwards the rest; in-memory databases use the
 * default VFS. A connection prepares statements, which are bound, stepped and reset, and it keeps
 * the cached ones until its cache is cleared or it closes. Error details are read from the
 * connection, so they must be fetched before another call on it overwrites them.
 */
#include "engine/db/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/AtomicFile.h"

namespace engine {

namespace {

// A thin file system over SQLite's own that lets the injected write faults of the game's files
// (engine::FileWriteFaults) reach SQLite's writes too; with no fault set it only forwards.
struct FaultFile {
    // Must stay the first member: SQLite knows only a sqlite3_file pointer, and the functions
    // below cast that pointer back to FaultFile.
    sqlite3_file base;
    // Points into the same allocation, just behind this struct; nothing is allocated or freed for
    // it here.
    sqlite3_file* real;
    // Null for the temporary files SQLite opens without a name; those skip the fault check in
    // FaultWrite.
    const char* path;
};

sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_faultVfs;
sqlite3_io_methods g_faultMethods;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

int FaultClose(sqlite3_file* f) {
    auto* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int FaultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// The fault is looked up before the real write, so a write that is made to fail leaves the file as
// it was. A full disk (ENOSPC) becomes SQLITE_FULL, every other error SQLITE_IOERR_WRITE.
int FaultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const char* path = reinterpret_cast<FaultFile*>(f)->path;
    if (path) {
        if (int error = FileWriteFaults::ErrorFor(path))
            return error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FaultSync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int FaultLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int FaultUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int FaultCheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FaultFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int FaultSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int FaultDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The four Shm functions carry the shared memory that WAL mode uses to coordinate connections.
int FaultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void FaultShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int FaultShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int FaultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int FaultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

int FaultOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // SQLite allocates szOsFile bytes for the file, and the real VFS gets the part after FaultFile
    // as its own file object.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->path = name;
    f->base.pMethods = nullptr;
    int rc = g_realVfs->xOpen(g_realVfs, name, f->real, flags, outFlags);
    // SQLite calls xClose exactly when pMethods is set, even after a failed open. Copying that
    // condition from the real file makes sure it is closed when it needs to be, and not otherwise.
    if (f->real->pMethods) f->base.pMethods = &g_faultMethods;
    return rc;
}

// Registers the VFS on the first call and returns its name, which the connection constructor
// passes to sqlite3_open_v2. call_once keeps two threads opening their first connections from
// filling the globals together.
const char* FaultVfsName() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_realVfs = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the real functions for whatever is not replaced below, such
        // as deleting files or reading the clock.
        g_faultVfs = *g_realVfs;
        g_faultVfs.zName = "petshop-files";
        // Room for both file objects in one block: where FaultFile takes 24 bytes and the real
        // file 120, SQLite allocates 144.
        g_faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_realVfs->szOsFile;
        g_faultVfs.xOpen = &FaultOpen;
        g_faultVfs.pNext = nullptr;
        // Version 3 of the method table covers the shared memory and the fetch functions. The
        // entries are positional and must keep the order in which SQLite declares them.
        g_faultMethods = sqlite3_io_methods{3,
                                            &FaultClose,
                                            &FaultRead,
                                            &FaultWrite,
                                            &FaultTruncate,
                                            &FaultSync,
                                            &FaultFileSize,
                                            &FaultLock,
                                            &FaultUnlock,
                                            &FaultCheckReservedLock,
                                            &FaultFileControl,
                                            &FaultSectorSize,
                                            &FaultDeviceCharacteristics,
                                            &FaultShmMap,
                                            &FaultShmLock,
                                            &FaultShmBarrier,
                                            &FaultShmUnmap,
                                            &FaultFetch,
                                            &FaultUnfetch};
        // The 0 keeps this VFS from becoming the default, so only connections that name it pass
        // through it.
        sqlite3_vfs_register(&g_faultVfs, 0);
    });
    return g_faultVfs.zName;
}

}  // namespace

// The low byte of an extended code is the primary one: 2067 (a unique constraint) & 0xff is 19,
// SQLITE_CONSTRAINT.
SqliteException::SqliteException(int extendedCode, const std::string& message)
    : std::runtime_error(message), extendedCode_(extendedCode) {}

// ---------------------------------------------------------------------------------------------

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), statement_(std::exchange(o.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    // Without this test, assigning a statement to itself would finalize the handle and then keep
    // the dangling pointer.
    if (this != &o) {
        if (statement_) sqlite3_finalize(statement_);
        db_ = std::exchange(o.db_, nullptr);
        statement_ = std::exchange(o.statement_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    // A statement that was moved from holds null, so each handle is finalized once.
    if (statement_) sqlite3_finalize(statement_);
}

void SqliteStatement::Check(int rc) const {
    // The code and message come from the connection, not from rc, so this has to run directly
    // after the failed call.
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
// Gives SQLite a non-null pointer with length 0, which it binds as an empty string.
const char* DataOrEmpty(std::string_view text) {
    return text.data() ? text.data() : kEmpty;
}
}  // namespace

void SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away afterwards.
    Check(sqlite3_bind_text64(statement_, index, DataOrEmpty(text), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}
void SqliteStatement::BindStatic(int index, std::string_view text) {
    // SQLITE_STATIC makes no copy, which saves time for large text but leaves SQLite reading the
    // caller's memory at every step.
    Check(sqlite3_bind_text64(statement_, index, DataOrEmpty(text), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void SqliteStatement::Bind(int index, const SqlValue& value) {
    // Picks the bind call from the type the value holds at run time.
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
                // The explicit view selects the text overload; a plain std::string converts
                // equally well to string_view and to SqlValue, so the call would be ambiguous.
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
    // Returns the statement to its start, so it holds no locks and can be run again after the
    // exception.
    sqlite3_reset(statement_);
    throw error;
}

void SqliteStatement::Reset() {
    if (!statement_) return;
    // The result is ignored because sqlite3_reset repeats the error of the last step, which Step
    // has already thrown.
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the bound values. Clearing them means a parameter left out in the
    // next use is NULL rather than the previous value.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}
std::string_view SqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    // The view points into memory SQLite owns, so copy the name if it must outlive the statement.
    return name ? std::string_view(name) : std::string_view();
}
bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
int SqliteStatement::ColumnType(int column) const {
    // Ask for the type before reading the value in another form: SQLite may convert the value in
    // place, and its type is undefined after that.
    return sqlite3_column_type(statement_, column);
}
int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}
std::string SqliteStatement::ColumnText(int column) const {
    // The text must be fetched before its length, since this call may convert the value to UTF-8
    // and change the byte count.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    // Using the byte count rather than a terminator keeps zero bytes inside the text.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}
SqlValue::Blob SqliteStatement::ColumnBlob(int column) const {
    auto data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
    // SQLite returns null for a zero-length blob as well as for NULL; both give an empty vector,
    // and IsNull tells them apart.
    if (!data) return {};
    return SqlValue::Blob(data, data + sqlite3_column_bytes(statement_, column));
}
bool SqliteStatement::IsReadOnly() const {
    return sqlite3_stmt_readonly(statement_) != 0;
}

// ---------------------------------------------------------------------------------------------

SqliteConnection::SqliteConnection(const std::string& path, int flags) : path_(path) {
    // NOMUTEX leaves out SQLite's lock per connection, so one connection must not be used by two
    // threads at the same time.
    int openFlags = SQLITE_OPEN_NOMUTEX;
    if (flags & ReadWrite) {
        openFlags |= SQLITE_OPEN_READWRITE;
    } else {
        openFlags |= SQLITE_OPEN_READONLY;
    }
    if (flags & Create) openFlags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db_, openFlags, FaultVfsName());
    // SQLite usually hands out a handle even when opening fails, and the message lives in it, so
    // it is read before the close. The handle is null when there was no memory for it.
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        // The system's reason (permission denied, too many open files) says more than SQLite's.
        if (const int system = db_ ? sqlite3_system_errno(db_) : 0)
            message += " (" + std::string(std::strerror(system)) + ")";
        // A constructor that throws runs no destructor, so the handle must be closed here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteException(code, message + ": " + path);
    }
    // Makes SQLite's calls return extended codes directly instead of primary ones.
    sqlite3_extended_result_codes(db_, 1);
    // A lock held for a moment by another connection or program is waited for, not an error.
    sqlite3_busy_timeout(db_, BusyTimeoutMilliseconds);
    // A save file may come from another device: its schema must not run code of its own
    // (triggers and views calling functions) nor switch off the safety of the file format.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

SqliteConnection::~SqliteConnection() {
    cache_.clear();  // statements are finalised before the connection closes
    // If a statement from Prepare is still alive, sqlite3_close_v2 puts off the real close until
    // that statement is finalized.
    if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::Throw(int rc) const {
    (void)rc;
    throw SqliteException(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a string_view does not promise. It runs each
    // statement in the text, and the rows they produce are dropped.
    std::string text(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // Copies the text before the next line frees SQLite's buffer; sqlite3_free accepts null.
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
    // Takes ownership before the checks below, so an exception from them finalizes the statement.
    SqliteStatement result(db_, statement);
    // SQLite compiles the first statement and points tail at the rest. "SELECT 1; " passes because
    // only spaces and semicolons may follow, while "SELECT 1; SELECT 2" stops at the second S. A
    // comment after the statement is refused too.
    for (const char* end = sql.data() + sql.size(); tail && tail < end; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            throw SqliteException(SQLITE_ERROR,
                                  "only one statement may be run at a time: " + std::string(sql));
        }
    }
    // Empty text or a lone comment compiles without an error but yields no statement.
    if (!statement) throw SqliteException(SQLITE_ERROR, "no statement in SQL text: " + std::string(sql));
    return result;
}

void SqliteConnection::SetBusyTimeout(int milliseconds) {
    // Negative values count as 0, which means not waiting. The value is stored so that Checkpoint
    // can put it back.
    busyTimeoutMilliseconds_ = std::max(0, milliseconds);
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds_);
}

SqliteStatement& SqliteConnection::Cached(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second;
    // The key is the exact SQL text, so a different space makes a second entry. References to map
    // elements survive later insertions, but ClearStatementCache ends them. If Prepare throws,
    // nothing is stored.
    return cache_.emplace(sql, Prepare(sql)).first->second;
}

void SqliteConnection::BeginTransaction() {
    Execute("BEGIN IMMEDIATE");
}
void SqliteConnection::Commit() {
    Execute("COMMIT");
}
void SqliteConnection::Rollback() {
    // SQLite ends a transaction by itself after some errors, such as a full disk, and ROLLBACK
    // without one would be an error. The test lets clean-up code call this in either case.
    if (IsInTransaction()) Execute("ROLLBACK");
}
bool SqliteConnection::IsInTransaction() const {
    // Autocommit is off from BEGIN until the transaction ends.
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

std::vector<uint8_t> SqliteConnection::Snapshot() {
    // The database is copied page by page into memory and serialized from there; each way out has
    // to close this raw handle.
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(memory);
        throw SqliteException(rc, std::string("cannot open a memory database: ") + sqlite3_errstr(rc));
    }
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main");
    if (!backup) {
        // The backup functions leave their errors in the destination connection, hence memory and
        // not db_.
        SqliteException error(sqlite3_extended_errcode(memory), sqlite3_errmsg(memory));
        sqlite3_close_v2(memory);
        throw error;
    }
    // The -1 copies all pages in one step. Success is SQLITE_DONE, not SQLITE_OK, and the backup
    // is finished either way so that its resources are released.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        sqlite3_close_v2(memory);
        throw SqliteException(rc, std::string("cannot copy ") + path_ + ": " + sqlite3_errstr(rc));
    }
    sqlite3_int64 size = 0;
    // With flags 0 SQLite allocates a separate copy, which has to be released with sqlite3_free.
    unsigned char* data = sqlite3_serialize(memory, "main", &size, 0);
    if (!data) {
        sqlite3_close_v2(memory);
        throw SqliteException(SQLITE_NOMEM, "cannot copy " + path_ + ": out of memory");
    }
    std::vector<uint8_t> image(data, data + size);
    sqlite3_free(data);
    sqlite3_close_v2(memory);
    // Bytes 18 and 19 of the header: 1 is the rollback journal, 2 the WAL. A WAL image cannot
    // be opened in memory, and a file opened from it picks its own journal mode anyway.
    if (image.size() >= 20) image[18] = image[19] = 1;
    return image;
}

std::unique_ptr<SqliteConnection> SqliteConnection::OpenImage(const std::vector<uint8_t>& image) {
    // The unique_ptr owns the connection from here, so each throw below closes the handle.
    // make_unique cannot reach the private constructor.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection());
    connection->path_ = ":memory:";
    int rc =
        sqlite3_open_v2(":memory:", &connection->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw SqliteException(rc, std::string("cannot open a memory database: ") + sqlite3_errstr(rc));
    sqlite3_extended_result_codes(connection->db_, 1);
    sqlite3_db_config(connection->db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(connection->db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    std::vector<uint8_t> copy = image;
    // Images that did not come from Snapshot may still be marked as WAL; the change is made in a
    // copy because the caller's image is const.
    if (copy.size() >= 20 && (copy[18] == 2 || copy[19] == 2)) copy[18] = copy[19] = 1;
    // SQLite frees this buffer itself, so it must come from its own allocator. A request for 0
    // bytes would return null and look like a lack of memory, so at least 1 is asked for.
    auto* data = static_cast<unsigned char*>(sqlite3_malloc64(copy.empty() ? 1 : copy.size()));
    if (!data) throw SqliteException(SQLITE_NOMEM, "out of memory");
    if (!copy.empty()) std::memcpy(data, copy.data(), copy.size());
    // FREEONCLOSE passes the buffer to SQLite even when this call fails, so it must not be freed
    // here. Both sizes are equal since a read-only image needs no room to grow.
    rc = sqlite3_deserialize(connection->db_, "main", data, static_cast<sqlite3_int64>(copy.size()),
                             static_cast<sqlite3_int64>(copy.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) connection->Throw(rc);
    return connection;
}

std::string SqliteConnection::IntegrityCheck() {
    auto check = Prepare("PRAGMA integrity_check");
    std::string result;
    while (check.Step()) {
        // SQLite reports one problem per row; two rows "a" and "b" become "a; b", and a sound
        // database gives the single row "ok".
        if (!result.empty()) result += "; ";
        result += check.ColumnText(0);
    }
    return result;
}

void SqliteConnection::Checkpoint() {
    // Never waits: while another connection reads or writes, the checkpoint does what it can
    // and the WAL is cut back at a later one.
    sqlite3_busy_timeout(db_, 0);
    // The connection's own timeout is restored on both paths; otherwise one failed checkpoint
    // would leave later statements failing at the first lock they meet.
    try {
        Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (...) {
        sqlite3_busy_timeout(db_, busyTimeoutMilliseconds_);
        throw;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds_);
}

std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // Doubling the quote keeps it part of the name: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace engine
