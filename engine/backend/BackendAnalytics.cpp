#include "engine/backend/BackendAnalytics.h"

#include <mutex>

namespace engine::backend {

namespace {
std::mutex g_mutex;
std::map<std::string, std::string>& Properties() {
    static std::map<std::string, std::string> properties;
    return properties;
}
}  // namespace

void BackendAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(g_mutex);
    Properties()[name] = value;
}

std::optional<std::string> BackendAnalytics::UserProperty(const std::string& name) {
    std::lock_guard lock(g_mutex);
    auto it = Properties().find(name);
    if (it == Properties().end()) return std::nullopt;
    return it->second;
}

std::map<std::string, std::string> BackendAnalytics::UserProperties() {
    std::lock_guard lock(g_mutex);
    return Properties();
}

void BackendAnalytics::Reset() {
    std::lock_guard lock(g_mutex);
    Properties().clear();
}

}  // namespace engine::backend
