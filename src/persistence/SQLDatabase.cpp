#include "persistence/SQLDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"

namespace ZizivodiVuruv::Database {

namespace detail {

void DatabaseLog(engine::LogLevel level, std::string_view message) {
    engine::Log::Write(level, message);
}

void DatabaseLogException(const std::exception& e) {
    engine::Log::Exception(e);
}

}  // namespace detail

namespace {

std::mutex g_instancesMutex;
std::vector<SQLDatabase*>& Instances() {
    static std::vector<SQLDatabase*> instances;
    return instances;
}

// Writes the bytes beside `path` and renames them over it, so a crash leaves either the old
// file or the new one; the journal files of the old content must not be applied to the new one.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    engine::WriteFileAtomically(path, bytes.data(), bytes.size(), ".rewrite", [&] {
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = path;
            side += suffix;
            std::error_code ignored;
            std::filesystem::remove(side, ignored);
        }
    });
}

}  // namespace

std::atomic<bool> SQLDatabase::debugMode_{false};

std::vector<uint8_t> ReadBytesRequest::ExecuteRequest() {
    std::error_code ec;
    if (!std::filesystem::exists(Database().DBPath(), ec)) return {};  // removed under the connection
    auto& sqlite = Connection().Sqlite();
    std::vector<uint8_t> bytes = sqlite.Snapshot();
    try {
        sqlite.Checkpoint();
    } catch (const std::exception& e) {
        detail::DatabaseLog(engine::LogLevel::Warning,
                            "Could not checkpoint " + Database().DBPath() + ": " + std::string(e.what()));
    }
    return bytes;
}

void SQLDatabase::RecordWriteResult(bool succeeded) {
    lastWriteFailed_ = !succeeded;
    if (!succeeded) ++failedWrites_;
}

bool WriteBytesRequest::ExecuteFileOperation() {
    WriteFileAtomically(Database().DBPath(), bytesToWrite_);
    return true;
}

SQLDatabase::SQLDatabase(std::string databaseName, std::string path)
    : databaseName_(std::move(databaseName)), dbPath_(std::move(path)) {
    {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        Instances().push_back(this);
    }
    try {
        OpenConnection();
    } catch (...) {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        std::erase(Instances(), this);
        throw;
    }
}

SQLDatabase::~SQLDatabase() {
    *alive_ = false;
    Dispose();
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    std::erase(Instances(), this);
}

std::vector<SQLDatabase*> SQLDatabase::InstancedDatabases() {
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    return Instances();
}

void SQLDatabase::OpenConnection() {
    if (connection_) {
        detail::DatabaseLog(engine::LogLevel::Warning,
                            "Can't open an already established connection with " + dbPath_);
        return;
    }
    auto* engine = engine::Engine::Current();
    if (!engine) throw std::logic_error("a database needs a running engine to pump its requests: " + dbPath_);
    connection_ = std::make_unique<ObjectTableConnection>(dbPath_);
    connection_->Sqlite().SetBusyTimeout(LockWaitMilliseconds);
    reopenWanted_ = false;
    createdTables_.clear();
    const unsigned pump = ++pump_;
    open_ = true;
    pumpHook_ = engine->AddPreUpdate([this, pump] { ProcessRequestsTurn(pump); });
    ProcessRequestsTurn(pump);
}

void SQLDatabase::CloseConnection() {
    reopenWanted_ = false;
    if (!connection_) {
        detail::DatabaseLog(engine::LogLevel::Warning, "Can't close a null connection with " + dbPath_);
        return;
    }
    connection_.reset();
    open_ = false;
    ++pump_;
    pumpHook_.Disconnect();
}

void SQLDatabase::Dispose() {
    if (connection_) CloseConnection();
    std::deque<std::shared_ptr<IDatabaseRequest>> abandoned;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        abandoned.swap(databaseRequests_);
    }
    for (auto& request : abandoned) request->Cancel();
}

size_t SQLDatabase::QueuedRequestCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return databaseRequests_.size();
}

void SQLDatabase::EnqueueRequest(std::shared_ptr<IDatabaseRequest> request) {
    if (!open_ && reopenWanted_) {
        // Closed by a failed reopen, not by its owner: try again now.
        try {
            OpenConnection();
            reopenWanted_ = false;
            detail::DatabaseLog(engine::LogLevel::Info, "Reopened the connection with " + dbPath_);
        } catch (const std::exception& e) {
            throw DatabaseClosedException("the connection with " + dbPath_ +
                                          " could not be opened again: " + std::string(e.what()));
        }
    }
    if (!open_) throw DatabaseClosedException();
    std::lock_guard<std::mutex> lock(queueMutex_);
    databaseRequests_.push_back(std::move(request));
}

namespace {
engine::Task<> WithoutResult(engine::Task<bool> task) {
    co_await task;
}
}  // namespace

engine::Task<> SQLDatabase::RewriteDatabase(std::vector<uint8_t> bytes) {
    auto request = std::make_shared<WriteBytesRequest>(RequestContext(), std::move(bytes));
    EnqueueRequest(request);
    return WithoutResult(request->AsTask());
}

engine::Task<std::vector<uint8_t>> SQLDatabase::GetBytes() {
    auto request = std::make_shared<ReadBytesRequest>(RequestContext());
    EnqueueRequest(request);
    return request->AsTask();
}

void SQLDatabase::ProcessRequestsTurn(unsigned pump) {
    if (!open_ || pump != pump_) return;  // this pump was stopped
    // The engine's unscaled clock paces the retries (a headless run's fixed steps included).
    const double now = engine::Time::RealtimeSinceStartup();
    // The head request waits for a lock (a clock that went back, with a new engine, waits no more).
    if (now < retryAt_ && retryAt_ - now <= 1.0) return;
    std::shared_ptr<IDatabaseRequest> request;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (databaseRequests_.empty()) return;
        request = std::move(databaseRequests_.front());
        databaseRequests_.pop_front();
    }
    // The layer's own writes never leave a transaction open; one opened by a raw statement is
    // rolled back rather than committed half-done under the next request.
    if (connection_ && connection_->IsInTransaction()) {
        detail::DatabaseLog(engine::LogLevel::Warning,
                            "Rolled back a transaction left open on " + dbPath_ + " before the next request");
        try {
            connection_->Rollback();
        } catch (const std::exception& e) {
            detail::DatabaseLogException(e);
        }
        createdTables_.clear();
    }
    auto alive = alive_;
    const auto waitedSince = waitingSince_;
    request->Execute();
    if (!request->IsCompleted()) {
        // It met a lock another program holds, or is not ready yet (nothing was completed, so
        // nothing resumed): it keeps its place and runs again after a pause.
        const bool metLock = request->MetLock();
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            databaseRequests_.push_front(std::move(request));
        }
        if (!metLock) {
            retryAt_ = now;  // the next frame
            return;
        }
        if (!waitingSince_) {
            waitingSince_ = std::chrono::steady_clock::now();
            detail::DatabaseLog(engine::LogLevel::Warning,
                                "[Database] " + dbPath_ +
                                    " is locked by another program; its requests wait and are tried again");
        }
        retryAt_ = now + RetryMilliseconds / 1000.0;
        return;
    }
    // Completing the request may have resumed code that closed or even destroyed this database.
    if (!*alive) return;
    if (waitedSince) {
        waitingSince_.reset();
        const auto waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - *waitedSince);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", waited.count());
        detail::DatabaseLog(engine::LogLevel::Info,
                            "[Database] " + dbPath_ + " is free again after " + seconds + " s");
    }
    if (debugMode_) {
        if (auto info = request->DebugInfo()) engine::Log::Info(*info);
    }
}

}  // namespace ZizivodiVuruv::Database
