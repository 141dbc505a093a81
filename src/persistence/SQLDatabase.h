#pragma once
// One SQLite connection with its first-in-first-out request queue and the pump that runs it:
// one request per frame, from an engine pre-update hook, on the main loop.
//
// The pump never lets a frame wait for a lock another program holds: the connection waits at
// most LockWaitMilliseconds, and a request that meets the lock keeps its place at the head of
// the queue and is tried again every RetryMilliseconds until the lock is gone.
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Signal.h"
#include "persistence/IDatabase.h"

namespace ZizivodiVuruv::Database {

class SQLDatabase final : public IDatabase, public DatabaseRequestContext {
public:
    static constexpr int LockWaitMilliseconds = 5;
    static constexpr int RetryMilliseconds = 50;

    // Opens (or creates) the file and starts the pump; needs a running engine.
    SQLDatabase(std::string databaseName, std::string path);
    ~SQLDatabase() override;
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    const std::string& DBPath() const override { return dbPath_; }
    ObjectTableConnection* Connection() override { return connection_.get(); }
    bool IsOpen() const override { return open_; }

    // Whether T's table is known to exist on the current connection.
    template <DatabaseRecord T>
    bool TableExists() const {
        return IsTableKnown(DescriptorOf<T>().TableName());
    }
    template <RecordOrList T>
    void AssureTableExistence() {
        DatabaseRequestContext::AssureTableExistence<T>();
    }

    engine::Task<> RewriteDatabase(std::vector<uint8_t> bytes) override;
    engine::Task<std::vector<uint8_t>> GetBytes() override;
    void EnqueueRequest(std::shared_ptr<IDatabaseRequest> request) override;

    // Opens a new connection with an empty record of created tables and starts a new pump,
    // whose first turn runs at once.
    void OpenConnection() override;
    // Closes the connection and stops the pump; queued requests stay queued.
    void CloseConnection() override;
    // Closes for good: queued requests that will never run end as cancelled.
    void Dispose();

    size_t QueuedRequestCount() const;
    bool LastWriteFailed() const override { return lastWriteFailed_; }
    uint64_t FailedWriteCount() const override { return failedWrites_; }
    bool IsWaitingForLock() const override { return waitingSince_.has_value(); }

    // One switch for the whole process: when on, each request's debug text is logged after it ran.
    static void SetDebugMode(bool on) { debugMode_ = on; }
    static bool DebugMode() { return debugMode_; }

    // Every database object alive in the process, in the order made (the maintenance tools walk it).
    static std::vector<SQLDatabase*> InstancedDatabases();

private:
    DatabaseRequestContext& RequestContext() override { return *this; }
    std::mutex& WriteLock() override { return writeLock_; }
    bool IsTableKnown(const std::string& table) const override { return createdTables_.count(table) != 0; }
    void MarkTableKnown(const std::string& table) override { createdTables_.insert(table); }
    void ForgetCreatedTables() override { createdTables_.clear(); }
    void RecordWriteResult(bool succeeded) override;
    void ReopenFailed() override { reopenWanted_ = true; }

    void ProcessRequestsTurn(unsigned pump);

    std::string databaseName_;
    std::string dbPath_;
    std::unique_ptr<ObjectTableConnection> connection_;
    std::atomic<bool> open_{false};
    unsigned pump_ = 0;  // the running pump's number; an older pump's turn does nothing
    engine::ScopedConnection pumpHook_;
    std::unordered_set<std::string> createdTables_;
    mutable std::mutex queueMutex_;
    std::deque<std::shared_ptr<IDatabaseRequest>> databaseRequests_;
    std::mutex writeLock_;
    std::atomic<bool> lastWriteFailed_{false};
    std::atomic<uint64_t> failedWrites_{0};
    bool reopenWanted_ = false;
    // Set while the request at the head of the queue waits for another program's lock.
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    double retryAt_ = 0;  // engine unscaled seconds
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static std::atomic<bool> debugMode_;
};

}  // namespace ZizivodiVuruv::Database
