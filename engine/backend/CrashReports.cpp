/*
 * Stores each call twice, in one mutex-guarded state that can be read back and as a line passed to
 * AppendStandInRecord. The getters return copies made under that same mutex.
 */
#include "engine/backend/CrashReports.h"

#include <mutex>

#include "engine/backend/StandInRecord.h"

namespace engine::backend {

namespace {

struct CrashState {
    std::mutex mutex;
    std::vector<std::string> logs;
    std::vector<NonFatalReport> nonFatals;
    std::string userId;
};

CrashState& TheState() {
    static CrashState state;
    return state;
}

// What a process keeps in memory is bounded too: the oldest entries go first.
template <typename T>
void KeepLast(std::vector<T>& entries) {
    // The excess is cut from the front in one step: 1001 entries lose the first, and the latest
    // 1000 stay in order.
    if (entries.size() > CrashReports::MaxKeptEntries)
        entries.erase(entries.begin(), entries.begin() + (entries.size() - CrashReports::MaxKeptEntries));
}

}  // namespace

void CrashReports::Log(const std::string& message) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.logs.push_back(message);
    KeepLast(s.logs);
    // Written while the lock is held, so lines reach the file in the order their entries reach the
    // list. The record's own mutex is taken inside this one, so the record code must not call back
    // into this class.
    AppendStandInRecord(RecordFileName, "log " + QuoteForRecord(message));
}

void CrashReports::RecordNonFatal(const std::string& message, const std::string& stackTrace) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.nonFatals.push_back({message, stackTrace});
    KeepLast(s.nonFatals);
    AppendStandInRecord(RecordFileName, "non_fatal " + QuoteForRecord(message) +
                                            " stack_trace=" + QuoteForRecord(stackTrace));
}

void CrashReports::SetUserId(const std::string& userId) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.userId = userId;
    AppendStandInRecord(RecordFileName, "user_id " + QuoteForRecord(userId));
}

std::vector<std::string> CrashReports::Logs() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.logs;
}

std::vector<NonFatalReport> CrashReports::NonFatals() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.nonFatals;
}

std::string CrashReports::UserId() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.userId;
}

// Clears the memory only; lines already in the record file stay.
void CrashReports::Reset() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.logs.clear();
    s.nonFatals.clear();
    s.userId.clear();
}

}  // namespace engine::backend
