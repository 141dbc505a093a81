/*
 * Prints log lines to stderr and hands them to the registered captures, all through one shared
 * state object guarded by a mutex. Log::Write holds that mutex while it prints and appends, so
 * lines from several threads reach the captures in one order. Captures register on construction
 * and unregister on destruction under the same mutex. Exceptions are turned into text first,
 * nested causes included, and then written like other lines.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Not owned: a capture puts its own address here and takes it out in its destructor.
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    bool infoStackTrace = false;
};

LogState& State() {
    // Built on the first call, so logging from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

void DescribeInto(const std::exception& e, std::string& out, int depth) {
    if (depth > 0) out += "\n---> ";
    out += DemangledTypeName(typeid(e));
    out += ": ";
    out += e.what();
    try {
        // Does nothing when e carries no nested exception, which ends the recursion. An A("load")
        // around a B("open") gives "A: load", then "---> B: open" on the next line.
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        DescribeInto(inner, out, depth + 1);
    } catch (...) {
        out += "\n---> unknown exception";
    }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on the enum's order: at Warning, Info lines are not printed but still reach the
    // captures below.
    if (level >= s.consoleLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // Still under the state's lock, so no capture can finish unregistering during the loop. The
    // lock order is state first, then capture.
    for (auto* c : s.captures) c->Append(level, message);
}

void Log::Exception(const std::exception& e) {
    Write(LogLevel::Exception, DescribeException(e));
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetInfoStackTrace(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.infoStackTrace = enabled;
}

bool Log::InfoStackTrace() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.infoStackTrace;
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Append(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(std::string_view text) const {
    // Takes no lock here, because Count locks the same non-recursive mutex.
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    // Counts entries, not occurrences: a line holding the text twice adds one.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string DescribeException(const std::exception& e) {
    std::string out;
    DescribeInto(e, out, 0);
    return out;
}

std::string DescribeCurrentException() {
    try {
        // Rethrows the exception being handled to learn its type, so call this only inside a catch
        // block; elsewhere it ends in std::terminate.
        throw;
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
