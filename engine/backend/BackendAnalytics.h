#pragma once
// Local stand-in for the mobile backend's analytics: events, user properties, the user id and
// the collection switch. Everything it is sent is kept in memory for tests and written, one
// line per call, to "backend-analytics.log" in the data folder for a person to read. Tests
// can make every call fail with the backend's own failure. Thread-safe.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::backend {

// A failure the backend's analytics raises itself.
class BackendAnalyticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One event parameter: a text or a number.
struct BackendParameter {
    std::string name;
    std::variant<std::string, double> value;

    static BackendParameter Text(std::string name, std::string value) {
        return {std::move(name), std::move(value)};
    }
    static BackendParameter Number(std::string name, double value) { return {std::move(name), value}; }
    bool operator==(const BackendParameter&) const = default;
};

struct BackendEvent {
    std::string name;
    std::vector<BackendParameter> parameters;
};

class BackendAnalytics {
public:
    static constexpr const char* RecordFileName = "backend-analytics.log";
    // The backend's predefined names for a screen report.
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* ParameterScreenName = "screen_name";
    static constexpr const char* ParameterScreenClass = "screen_class";

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();
    // These two throw BackendAnalyticsException while a failure is set.
    static void LogEvent(const std::string& name, const std::vector<BackendParameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& userId);

    static std::optional<std::string> UserProperty(const std::string& name);
    static std::map<std::string, std::string> UserProperties();
    static std::vector<BackendEvent> Events();
    static std::string UserId();

    // Tests: every later event and user property fails with this message; none: they work.
    static void SetFailure(std::optional<std::string> message);
    // Forgets everything sent and the failure (the record file stays).
    static void Reset();
};

}  // namespace engine::backend
