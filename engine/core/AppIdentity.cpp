/*
 * Holds one identity object that is created with the defaults on first use, and reads environment
 * settings under its prefix.
 */
#include "engine/core/AppIdentity.h"

#include <cstdlib>

namespace engine {

namespace {
AppIdentity& Identity() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

void SetAppIdentity(const AppIdentity& identity) {
    Identity() = identity;
}

const AppIdentity& GetAppIdentity() {
    return Identity();
}

std::string AppSettingName(std::string_view name) {
    return Identity().settingPrefix + std::string(name);
}

// With the default prefix, CLOUD_FOLDER is looked up as ENGINE_APP_CLOUD_FOLDER.
std::optional<std::string> AppSetting(std::string_view name) {
    const char* value = std::getenv(AppSettingName(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace engine
