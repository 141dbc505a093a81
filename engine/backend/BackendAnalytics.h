#pragma once
// Local stand-in for the mobile backend's analytics user properties: kept in memory, so
// tests can read what was set. Thread-safe.
#include <map>
#include <optional>
#include <string>

namespace engine::backend {

class BackendAnalytics {
public:
    static void SetUserProperty(const std::string& name, const std::string& value);
    static std::optional<std::string> UserProperty(const std::string& name);
    static std::map<std::string, std::string> UserProperties();
    static void Reset();
};

}  // namespace engine::backend
