#pragma once
// One database file's queued operations. Each operation makes its request and queues it; the
// database's pump runs the queue on the main loop, one request per frame, strictly in order.
//
// The writes (InsertData, DeleteData, ClearTable, ReplaceTable(s), WriteQuery) return an already completed
// task: callers never wait for a write. A later read on the same database sees every write
// queued before it, since requests run in queue order.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "persistence/DatabaseRequests.h"

namespace ZizivodiVuruv::Database {

class IDatabase {
public:
    virtual ~IDatabase() = default;

    // Replaces the whole file; the task fails with the request's error.
    virtual engine::Task<> RewriteDatabase(std::vector<uint8_t> bytes) = 0;
    // The whole file (empty when it does not exist when the request runs).
    virtual engine::Task<std::vector<uint8_t>> GetBytes() = 0;

    // A record or a std::vector of records; each is inserted or replaced by its primary key.
    template <RecordOrList T>
    engine::Task<> InsertData(T obj) {
        EnqueueRequest(std::make_shared<InsertDataRequest<T>>(RequestContext(), std::move(obj)));
        return engine::CompletedTask();
    }
    // A record or a std::vector of records, deleted by primary key.
    template <RecordOrList T>
    engine::Task<> DeleteData(T obj) {
        EnqueueRequest(std::make_shared<DeleteDataRequest<T>>(RequestContext(), std::move(obj)));
        return engine::CompletedTask();
    }
    template <DatabaseRecord T>
    engine::Task<> ClearTable() {
        EnqueueRequest(std::make_shared<ClearTableRequest<T>>(RequestContext()));
        return engine::CompletedTask();
    }
    // Replaces the table's whole content with the rows, as one request and one transaction.
    template <DatabaseRecord T>
    engine::Task<> ReplaceTable(std::vector<T> rows) {
        EnqueueRequest(std::make_shared<ReplaceTableRequest<T>>(RequestContext(), std::move(rows)));
        return engine::CompletedTask();
    }
    // Replaces the content of several tables as one request and one transaction: all of them
    // change, or none.
    engine::Task<> ReplaceTables(TableWrites writes) {
        EnqueueRequest(std::make_shared<ReplaceTablesRequest>(RequestContext(), std::move(writes)));
        return engine::CompletedTask();
    }
    // One SQL statement with positional arguments. The error text is not passed on.
    template <DatabaseRecord T>
    engine::Task<> WriteQuery(std::string query, std::string error, std::vector<engine::SqlValue> args) {
        (void)error;
        EnqueueRequest(
            std::make_shared<WriteQueryRequest<T>>(RequestContext(), std::move(query), std::move(args)));
        return engine::CompletedTask();
    }

    template <DatabaseRecord T>
    engine::Task<std::vector<T>> GetTable() {
        auto request = std::make_shared<GetTableRequest<T>>(RequestContext());
        EnqueueRequest(request);
        return request->AsTask();
    }
    template <DatabaseRecord T>
    engine::Task<std::vector<T>> ReadQuery(std::string query, std::string error,
                                           std::vector<engine::SqlValue> args) {
        auto request = std::make_shared<ReadQueryRequest<T>>(RequestContext(), std::move(query),
                                                             std::move(error), std::move(args));
        EnqueueRequest(request);
        return request->AsTask();
    }

    // The first row whose column `key` equals `value`, or none. `key` must be a column of T: it
    // is checked against T's descriptor before it is written into the SQL text.
    template <DatabaseRecord T>
    engine::Task<std::optional<T>> GetObjectOrDefault(std::string key, engine::SqlValue value) {
        const auto& descriptor = DescriptorOf<T>();
        const auto* column = descriptor.FindColumn(key);
        if (!column) {
            return engine::FromException<std::optional<T>>(std::make_exception_ptr(
                std::invalid_argument("no column " + key + " in record type " + descriptor.TableName())));
        }
        std::vector<engine::SqlValue> args{std::move(value)};
        auto rows =
            ReadQuery<T>("SELECT * FROM " + descriptor.TableName() + " WHERE " + column->name + " = ?", "{0}",
                         std::move(args));
        return FirstOf<T>(std::move(rows));
    }

    // Whether the latest write request failed (it was rolled back), and how many have failed so
    // far: a caller that saves part by part writes everything again after a failure.
    virtual bool LastWriteFailed() const { return false; }
    virtual uint64_t FailedWriteCount() const { return 0; }
    // Whether the request at the head of the queue is waiting for a lock another program holds.
    virtual bool IsWaitingForLock() const { return false; }

    // Queues a request; throws DatabaseClosedException while the database is closed.
    virtual void EnqueueRequest(std::shared_ptr<IDatabaseRequest> request) = 0;
    // Makes a request of the caller's own kind over this database (its constructor takes the
    // DatabaseRequestContext first, then the arguments) and queues it.
    template <typename R, typename... Args>
    std::shared_ptr<R> EnqueueNew(Args&&... args) {
        auto request = std::make_shared<R>(RequestContext(), std::forward<Args>(args)...);
        EnqueueRequest(request);
        return request;
    }

protected:
    virtual DatabaseRequestContext& RequestContext() = 0;

private:
    template <typename T>
    static engine::Task<std::optional<T>> FirstOf(engine::Task<std::vector<T>> rowsTask) {
        auto rows = co_await rowsTask;
        if (rows.empty()) co_return std::nullopt;
        co_return std::optional<T>(std::move(rows.front()));
    }
};

}  // namespace ZizivodiVuruv::Database
