/*
 * Keeps what it is sent in one process-wide state behind a mutex, and appends a text line to the
 * record file for events, user properties and the user id. LogEvent and SetUserProperty check the
 * set failure first, then change memory, then write the line, all under the same lock, so record
 * lines follow the order of the stored events. The getters return copies taken under that lock,
 * which a caller can keep and read while other threads go on sending.
 */
#include "engine/backend/BackendAnalytics.h"

#include <mutex>

#include "engine/backend/StandInRecord.h"
#include "engine/core/Format.h"

namespace engine::backend {

namespace {

struct AnalyticsState {
    std::mutex mutex;
    bool collectionEnabled = false;
    std::map<std::string, std::string> properties;
    std::vector<BackendEvent> events;
    std::string userId;
    std::optional<std::string> failure;
};

// Built on the first call; the language makes that first construction thread-safe, so the mutex
// inside is ready for whichever thread comes first.
AnalyticsState& TheState() {
    static AnalyticsState state;
    return state;
}

// Text goes through QuoteForRecord and numbers through Format, so a text parameter and a number
// take different forms in the record line.
std::string ValueText(const std::variant<std::string, double>& value) {
    if (auto* text = std::get_if<std::string>(&value)) return QuoteForRecord(*text);
    return Format("{0}", std::get<double>(value));
}

}  // namespace

void BackendAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    auto& s = TheState();
    // Only stores the switch; LogEvent and SetUserProperty do not consult it.
    std::lock_guard lock(s.mutex);
    s.collectionEnabled = enabled;
}

bool BackendAnalytics::AnalyticsCollectionEnabled() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.collectionEnabled;
}

void BackendAnalytics::LogEvent(const std::string& name, const std::vector<BackendParameter>& parameters) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // Thrown before anything is stored, so a failed call leaves neither an event nor a record
    // line.
    if (s.failure) throw BackendAnalyticsException(*s.failure);
    s.events.push_back({name, parameters});
    // An event "level" with a number parameter "stage" gives a line that starts "event level
    // stage=", followed by the number; without parameters the line ends after the name.
    std::string line = "event " + name;
    for (const auto& p : parameters) line += " " + p.name + "=" + ValueText(p.value);
    AppendStandInRecord(RecordFileName, line);
}

void BackendAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.failure) throw BackendAnalyticsException(*s.failure);
    // A repeated name replaces the earlier value in memory, while the record gets a line for each
    // call.
    s.properties[name] = value;
    AppendStandInRecord(RecordFileName, "user_property " + name + "=" + QuoteForRecord(value));
}

void BackendAnalytics::SetUserId(const std::string& userId) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.userId = userId;
    AppendStandInRecord(RecordFileName, "user_id " + QuoteForRecord(userId));
}

std::optional<std::string> BackendAnalytics::UserProperty(const std::string& name) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.properties.find(name);
    if (it == s.properties.end()) return std::nullopt;
    return it->second;
}

std::map<std::string, std::string> BackendAnalytics::UserProperties() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.properties;
}

std::vector<BackendEvent> BackendAnalytics::Events() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.events;
}

std::string BackendAnalytics::UserId() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.userId;
}

void BackendAnalytics::SetFailure(std::optional<std::string> message) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.failure = std::move(message);
}

void BackendAnalytics::Reset() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    s.collectionEnabled = false;
    s.properties.clear();
    s.events.clear();
    s.userId.clear();
    s.failure.reset();
}

}  // namespace engine::backend
