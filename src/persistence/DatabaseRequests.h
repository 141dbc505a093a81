#pragma once
// The requests a database queues: every operation of IDatabase becomes one of these and runs
// later, on the main loop, when the database's pump reaches it (one request per frame).
//
// Writes run inside the database's lock and one transaction. A write that fails (a full disk, a
// broken constraint) is rolled back completely and reported on its own task as an
// AggregateException. No transaction is ever left open for a later request to commit
// half-written. A file locked by another program is no failure: the request that meets the lock
// is rolled back and stays at the head of the queue, and the pump tries it again on a later
// frame (a connection waits only a few milliseconds for a lock, so no frame stalls on it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Task.h"
#include "persistence/DatabaseExceptions.h"
#include "persistence/DatabaseLog.h"
#include "persistence/ObjectTableConnection.h"

namespace ZizivodiVuruv::Database {

// What a request needs from its database. SQLDatabase implements it.
class DatabaseRequestContext {
public:
    virtual ~DatabaseRequestContext() = default;
    // The open connection, or nullptr while closed.
    virtual ObjectTableConnection* Connection() = 0;
    virtual std::mutex& WriteLock() = 0;
    virtual const std::string& DBPath() const = 0;
    virtual void OpenConnection() = 0;
    virtual void CloseConnection() = 0;
    virtual bool IsOpen() const = 0;
    // The record of tables known to exist on this connection.
    virtual bool IsTableKnown(const std::string& table) const = 0;
    virtual void MarkTableKnown(const std::string& table) = 0;
    virtual void ForgetCreatedTables() = 0;
    // Every write request reports how it ended, so the owner can tell when saving fails.
    virtual void RecordWriteResult(bool succeeded) { (void)succeeded; }
    // A connection that had to be reopened and could not be: the next request tries again.
    virtual void ReopenFailed() {}

    // Creates the table of T (of each record of a list) once per connection.
    template <RecordOrList T>
    void AssureTableExistence() {
        using R = typename RecordSet<T>::Record;
        const std::string& table = DescriptorOf<R>().TableName();
        if (IsTableKnown(table)) return;
        RequireConnection().template CreateTable<R>();
        MarkTableKnown(table);
    }

    ObjectTableConnection& RequireConnection() {
        auto* c = Connection();
        if (!c) throw std::logic_error("the connection with " + DBPath() + " is closed");
        return *c;
    }
};

class IDatabaseRequest {
public:
    virtual ~IDatabaseRequest() = default;
    virtual bool IsCompleted() const = 0;
    virtual void Execute() = 0;
    virtual std::optional<std::string> DebugInfo() const = 0;
    // Ends a request that will never run (its database closed for good) as cancelled.
    virtual void Cancel() = 0;
    // After an Execute that left it uncompleted: whether it met a lock another connection or
    // program holds (otherwise it was only not ready yet).
    virtual bool MetLock() const { return false; }
};

template <typename T>
class DatabaseRequest : public IDatabaseRequest {
public:
    explicit DatabaseRequest(DatabaseRequestContext& database) : database_(database) {}

    bool IsCompleted() const override { return isCompleted_; }
    std::optional<std::string> DebugInfo() const override { return debugInfo_; }

    void Execute() override {
        std::optional<T> result;
        std::exception_ptr error;
        retryLater_ = false;
        metLock_ = false;
        try {
            result.emplace(ExecuteRequest());
        } catch (const std::exception& e) {
            if (IsErrorFromBusyDb(e)) {
                RetryLater(true);
            } else {
                error = std::current_exception();
                detail::DatabaseLogException(e);
            }
        } catch (...) {
            error = std::current_exception();
            detail::DatabaseLog(engine::LogLevel::Exception, "unknown error in a database request");
        }
        // Not completed: the pump keeps it at the head of the queue and runs it again later.
        if (retryLater_) return;
        isCompleted_ = true;
        // Last: completing resumes awaiting code at once, which may queue or run anything.
        if (error) {
            completion_.TrySetException(error);
        } else {
            completion_.TrySetResult(std::move(*result));
        }
    }

    void Cancel() override {
        isCompleted_ = true;
        completion_.TrySetCanceled();
    }

    engine::Task<T> AsTask() const { return completion_.GetTask(); }
    bool MetLock() const override { return metLock_; }

    // Whether the error, or one nested in it, is SQLite's SQLITE_BUSY: a lock another connection
    // or program holds.
    static bool IsErrorFromBusyDb(const std::exception& error) {
        auto* sqlite = dynamic_cast<const engine::SqliteException*>(&error);
        if (sqlite) return sqlite->ResultCode() == 5;  // SQLITE_BUSY
        try {
            std::rethrow_if_nested(error);
        } catch (const std::exception& inner) {
            return IsErrorFromBusyDb(inner);
        } catch (...) {
        }
        return false;
    }

protected:
    virtual T ExecuteRequest() = 0;
    // Asks to be run again on a later frame instead of completing now; `lock` when a lock held
    // elsewhere is the reason.
    void RetryLater(bool lock) {
        retryLater_ = true;
        metLock_ = lock;
    }
    DatabaseRequestContext& Database() { return database_; }
    ObjectTableConnection& Connection() { return database_.RequireConnection(); }
    void SetDebugInfo(std::string info) { debugInfo_ = std::move(info); }

private:
    DatabaseRequestContext& database_;
    std::optional<std::string> debugInfo_;
    bool isCompleted_ = false;
    bool retryLater_ = false;
    bool metLock_ = false;
    engine::TaskCompletionSource<T> completion_;
};

// ---------------------------------------------------------------------------------------------
// Writes

// One write: the database's lock and one transaction around ExecuteTransaction.
class TransactionRequest : public DatabaseRequest<bool> {
public:
    TransactionRequest(DatabaseRequestContext& database, std::string errorTemplate)
        : DatabaseRequest<bool>(database), errorTemplate_(std::move(errorTemplate)) {}

protected:
    // Inside the transaction, before ExecuteTransaction: the tables the write needs.
    virtual void EnsureTables() = 0;
    virtual void ExecuteTransaction(ObjectTableConnection& connection) = 0;
    // What {0} of the error template names.
    virtual std::string SubjectName() const = 0;
    // Whether the statements may have changed the schema behind the layer's back.
    virtual bool ChangesSchema() const { return false; }
    // Whether the write may run now; a request that answers false is tried again on a later
    // frame, keeping its place.
    virtual bool ReadyToRun() { return true; }
    // How it ended: committed, rolled back by an error (with the logged message), or rolled back
    // because another program held the lock (it runs again later).
    virtual void Committed() {}
    virtual void Failed(const std::string& message) { (void)message; }
    virtual void WaitingForLock() {}

    bool ExecuteRequest() override {
        if (!ReadyToRun()) {
            RetryLater(false);
            return false;
        }
        auto& database = Database();
        std::lock_guard<std::mutex> lock(database.WriteLock());
        ObjectTableConnection* connection = database.Connection();
        try {
            if (!connection) database.RequireConnection();  // throws: closed
            connection->BeginTransaction();
            EnsureTables();
            ExecuteTransaction(*connection);
            connection->Commit();
            if (ChangesSchema()) database.ForgetCreatedTables();
            database.RecordWriteResult(true);
            Committed();
            return true;
        } catch (const std::exception& e) {
            RollBack(connection);
            if (IsErrorFromBusyDb(e)) {
                // Not a failure: the same request runs again once the lock is gone.
                WaitingForLock();
                RetryLater(true);
                return false;
            }
            database.RecordWriteResult(false);
            std::string message = engine::Format(errorTemplate_, SubjectName(), std::string(e.what()));
            detail::DatabaseLog(engine::LogLevel::Error, message);
            Failed(message);
            std::throw_with_nested(AggregateException(message));
        }
    }

private:
    void RollBack(ObjectTableConnection* connection) {
        // Tables made inside the transaction are gone with it.
        Database().ForgetCreatedTables();
        if (!connection) return;
        try {
            if (connection->IsInTransaction()) connection->Rollback();
        } catch (const std::exception& e) {
            detail::DatabaseLogException(e);
        }
        // On a nearly full disk the WAL is what fills it: moving it into the file and truncating
        // it frees the space a later write needs. Fails quietly while another reader holds it.
        try {
            connection->Sqlite().Checkpoint();
        } catch (const std::exception&) {
        }
    }

    std::string errorTemplate_;
};

// A write of one record type (or a list of one record type).
template <RecordOrList T>
class WriteRequest : public TransactionRequest {
public:
    using TransactionRequest::TransactionRequest;

protected:
    void EnsureTables() override { Database().template AssureTableExistence<T>(); }
    std::string SubjectName() const override { return RecordSet<T>::Name(); }
};

template <RecordOrList T>
class InsertDataRequest final : public WriteRequest<T> {
public:
    InsertDataRequest(DatabaseRequestContext& database, T obj)
        : WriteRequest<T>(database, "Failed to save of type {0} with error {1}"), obj_(std::move(obj)) {}

protected:
    void ExecuteTransaction(ObjectTableConnection& connection) override {
        if constexpr (RecordSet<T>::IsList) {
            for (const auto& element : obj_) connection.InsertOrReplace(element);
        } else {
            connection.InsertOrReplace(obj_);
        }
    }

private:
    T obj_;
};

template <RecordOrList T>
class DeleteDataRequest final : public WriteRequest<T> {
public:
    DeleteDataRequest(DatabaseRequestContext& database, T obj)
        : WriteRequest<T>(database, "Failed to delete object of type {0} with error {1}"),
          obj_(std::move(obj)) {}

protected:
    void ExecuteTransaction(ObjectTableConnection& connection) override {
        if constexpr (RecordSet<T>::IsList) {
            for (const auto& element : obj_) connection.Delete(element);
        } else {
            connection.Delete(obj_);
        }
    }

private:
    T obj_;
};

// Clears the table and inserts every row of the list in one transaction: the table holds either
// its old content or the whole new list, never an empty or half-written table.
template <DatabaseRecord T>
class ReplaceTableRequest final : public WriteRequest<std::vector<T>> {
public:
    ReplaceTableRequest(DatabaseRequestContext& database, std::vector<T> rows)
        : WriteRequest<std::vector<T>>(database, "Failed to save of type {0} with error {1}"),
          rows_(std::move(rows)) {}

protected:
    void ExecuteTransaction(ObjectTableConnection& connection) override {
        connection.DeleteAll<T>();
        for (const auto& row : rows_) connection.InsertOrReplace(row);
    }

private:
    std::vector<T> rows_;
};

// The new content of one table, for a write that replaces several tables in one transaction.
class TableWrite {
public:
    virtual ~TableWrite() = default;
    virtual const std::string& TableName() const = 0;
    virtual void EnsureTable(DatabaseRequestContext& database) = 0;
    // Writes the rows (a replacement clears the table first).
    virtual void Apply(ObjectTableConnection& connection) = 0;
};

template <DatabaseRecord T>
class TableReplacement final : public TableWrite {
public:
    explicit TableReplacement(std::vector<T> rows) : rows_(std::move(rows)) {}
    const std::string& TableName() const override { return DescriptorOf<T>().TableName(); }
    void EnsureTable(DatabaseRequestContext& database) override { database.AssureTableExistence<T>(); }
    void Apply(ObjectTableConnection& connection) override {
        connection.DeleteAll<T>();
        for (const auto& row : rows_) connection.InsertOrReplace(row);
    }
    const std::vector<T>& Rows() const { return rows_; }

private:
    std::vector<T> rows_;
};

// Rows of one table inserted or replaced by their key; the table's other rows stay.
template <DatabaseRecord T>
class TableUpsert final : public TableWrite {
public:
    explicit TableUpsert(std::vector<T> rows) : rows_(std::move(rows)) {}
    const std::string& TableName() const override { return DescriptorOf<T>().TableName(); }
    void EnsureTable(DatabaseRequestContext& database) override { database.AssureTableExistence<T>(); }
    void Apply(ObjectTableConnection& connection) override {
        for (const auto& row : rows_) connection.InsertOrReplace(row);
    }

private:
    std::vector<T> rows_;
};

using TableWrites = std::vector<std::unique_ptr<TableWrite>>;

// The names of the tables, joined with "+", as an error message names them.
inline std::string TableNames(const TableWrites& writes) {
    std::string names;
    for (const auto& write : writes) {
        if (!write) continue;
        if (!names.empty()) names += "+";
        names += write->TableName();
    }
    return names;
}

// Replaces the content of several tables in one transaction: all of them change, or none.
class ReplaceTablesRequest : public TransactionRequest {
public:
    ReplaceTablesRequest(DatabaseRequestContext& database, TableWrites writes)
        : TransactionRequest(database, "Failed to save of type {0} with error {1}"),
          writes_(std::move(writes)) {}

protected:
    void EnsureTables() override {
        for (auto& write : writes_)
            if (write) write->EnsureTable(Database());
    }
    void ExecuteTransaction(ObjectTableConnection& connection) override {
        for (auto& write : writes_)
            if (write) write->Apply(connection);
    }
    std::string SubjectName() const override { return TableNames(writes_); }
    void SetWrites(TableWrites writes) { writes_ = std::move(writes); }

private:
    TableWrites writes_;
};

template <DatabaseRecord T>
class ClearTableRequest final : public WriteRequest<T> {
public:
    explicit ClearTableRequest(DatabaseRequestContext& database)
        : WriteRequest<T>(database, "Failed to clear DB of type {0}, with error: {1}") {}

protected:
    void ExecuteTransaction(ObjectTableConnection& connection) override { connection.DeleteAll<T>(); }
};

template <DatabaseRecord T>
class WriteQueryRequest final : public WriteRequest<T> {
public:
    WriteQueryRequest(DatabaseRequestContext& database, std::string query, std::vector<engine::SqlValue> args)
        : WriteRequest<T>(database, "Failed to write query in DB of type {0}, with error {1}"),
          queries_{std::move(query)},
          args_(std::move(args)) {}

protected:
    void ExecuteTransaction(ObjectTableConnection& connection) override {
        for (const auto& query : queries_) connection.Query<T>(query, args_);  // rows are discarded
    }
    // A raw statement may drop or alter any table: the next use of every record type checks
    // its table again (and makes it anew when it was dropped).
    bool ChangesSchema() const override { return true; }

private:
    std::vector<std::string> queries_;
    std::vector<engine::SqlValue> args_;
};

// ---------------------------------------------------------------------------------------------
// Reads: no lock, no transaction.

template <DatabaseRecord T>
class ReadRequest : public DatabaseRequest<std::vector<T>> {
public:
    using DatabaseRequest<std::vector<T>>::DatabaseRequest;

protected:
    virtual std::vector<T> ExecuteReadRequest() = 0;

    std::vector<T> ExecuteRequest() override {
        try {
            this->Database().template AssureTableExistence<T>();
            return ExecuteReadRequest();
        } catch (const std::exception& e) {
            if (this->IsErrorFromBusyDb(e)) {
                this->RetryLater(true);  // a lock held elsewhere: read again on a later frame
                return {};
            }
            std::throw_with_nested(
                AggregateException("Error in read operation of type " + DescriptorOf<T>().TableName() + "."));
        }
    }
};

template <DatabaseRecord T>
class GetTableRequest final : public ReadRequest<T> {
public:
    using ReadRequest<T>::ReadRequest;

protected:
    std::vector<T> ExecuteReadRequest() override { return this->Connection().template Table<T>(); }
};

template <DatabaseRecord T>
class ReadQueryRequest final : public ReadRequest<T> {
public:
    ReadQueryRequest(DatabaseRequestContext& database, std::string query, std::string error,
                     std::vector<engine::SqlValue> args)
        : ReadRequest<T>(database),
          query_(std::move(query)),
          error_(std::move(error)),
          args_(std::move(args)) {
        this->SetDebugInfo("Reading Query " + query_ + " to get list of type " +
                           DescriptorOf<T>().TableName() + " async");
    }

protected:
    std::vector<T> ExecuteReadRequest() override {
        bool changesDatabase = false;
        auto rows = this->Connection().template Query<T>(query_, args_, &changesDatabase);
        // A statement run as a read that was not one may have dropped or altered tables.
        if (changesDatabase) this->Database().ForgetCreatedTables();
        return rows;
    }

private:
    std::string query_;
    std::string error_;
    std::vector<engine::SqlValue> args_;
};

// ---------------------------------------------------------------------------------------------
// The whole file as bytes, read through the open connection (SQLite's online backup): nothing
// is closed, so a lock held by another program only makes it wait (the busy timeout), and the
// bytes hold every committed write queued before it. A checkpoint afterwards keeps the WAL small.

class ReadBytesRequest final : public DatabaseRequest<std::vector<uint8_t>> {
public:
    using DatabaseRequest::DatabaseRequest;

protected:
    std::vector<uint8_t> ExecuteRequest() override;
};

// ---------------------------------------------------------------------------------------------
// The whole file replaced. The connection is closed around the file operation and opened again
// afterwards, also when the operation failed; when it cannot be opened again, the next request
// tries, so a failure never leaves the database closed for good.

template <typename T>
class FileRequest : public DatabaseRequest<T> {
public:
    using DatabaseRequest<T>::DatabaseRequest;

protected:
    virtual T ExecuteFileOperation() = 0;

    T ExecuteRequest() override {
        auto& database = this->Database();
        try {
            database.CloseConnection();
            T result = ExecuteFileOperation();
            database.OpenConnection();
            return result;
        } catch (const std::exception&) {
            if (!database.IsOpen()) {
                try {
                    database.OpenConnection();
                } catch (const std::exception& reopen) {
                    detail::DatabaseLogException(reopen);
                    database.ReopenFailed();
                }
            }
            std::throw_with_nested(AggregateException("Error while operating on the database as a file."));
        }
    }
};

class WriteBytesRequest final : public FileRequest<bool> {
public:
    WriteBytesRequest(DatabaseRequestContext& database, std::vector<uint8_t> bytesToWrite)
        : FileRequest(database), bytesToWrite_(std::move(bytesToWrite)) {}

protected:
    bool ExecuteFileOperation() override;

private:
    std::vector<uint8_t> bytesToWrite_;
};

}  // namespace ZizivodiVuruv::Database
