#pragma once
// Local stand-in for the mobile backend's crash reports: log lines, non-fatal exceptions and
// the user id. Kept in memory for tests (the latest MaxKeptEntries of each) and written, one
// line per call, to "crash-reports.log" in the data folder, bounded as every stand-in record is
// (StandInRecord.h). Called from any thread; it never writes to the engine log.
#include <cstddef>
#include <string>
#include <vector>

namespace engine::backend {

struct NonFatalReport {
    std::string message;
    std::string stackTrace;
};

class CrashReports {
public:
    static constexpr const char* RecordFileName = "crash-reports.log";
    static constexpr size_t MaxKeptEntries = 1000;

    static void Log(const std::string& message);
    static void RecordNonFatal(const std::string& message, const std::string& stackTrace);
    static void SetUserId(const std::string& userId);

    static std::vector<std::string> Logs();
    static std::vector<NonFatalReport> NonFatals();
    static std::string UserId();
    static void Reset();
};

}  // namespace engine::backend
