#pragma once
// The engine log: one process-wide sink with four levels. Lines go to stderr and to any
// attached in-memory capture, so tests can read what the game logged.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
    // Logs a caught exception at the exception level with its type and text.
    static void Exception(const std::exception& e);

    // Lines below this level are not printed to stderr (captures still see every line).
    static void SetConsoleLevel(LogLevel level);
    // Information lines carry no stack trace in the original engine; kept as a switch so
    // callers that ask for it have something to set.
    static void SetInfoStackTrace(bool enabled);
    static bool InfoStackTrace();

    // Listeners see every line, on the thread that wrote it, after it was printed (outside the
    // log's lock, so a listener may write lines itself; those are not handed back to it).
    // Once RemoveListener has returned, no further call of that listener starts.
    using Listener = std::function<void(LogLevel level, std::string_view message)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects every log line written while it lives. Several captures may be alive at once.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Whether any line (of the given level, if given) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view message);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// Full text of an exception, including nested ones (std::nested_exception).
std::string DescribeException(const std::exception& e);
std::string DescribeCurrentException();

}  // namespace engine
