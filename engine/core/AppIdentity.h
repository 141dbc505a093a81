#pragma once
// What the engine needs to know of the application that runs on it: the name of its folders,
// the prefix of its environment settings, the folder of its bundles and the size of its
// design screen. The application sets it once, first thing at start (before any folder is
// used); the engine's own defaults name no application.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AppIdentity {
    // The data folder's name ($XDG_DATA_HOME/<name>) and the temporary folder's prefix.
    std::string folderName = "engine-app";
    // Every environment setting the engine reads is this prefix and the setting's own name.
    std::string settingPrefix = "ENGINE_APP_";
    // Bundles live in <streaming assets>/<bundleFolder> and <persistent data>/<bundleFolder>.
    std::filesystem::path bundleFolder = "Bundles";
    // The design screen, in design pixels.
    int designWidth = 720;
    int designHeight = 1280;
};

void SetAppIdentity(const AppIdentity& identity);
// The current identity; the same object for the whole process (later sets change it in place).
const AppIdentity& GetAppIdentity();

// The full name of an environment setting: the prefix and the name ("CLOUD_FOLDER").
std::string AppSettingName(std::string_view name);
// The setting's value; none when it is unset or empty.
std::optional<std::string> AppSetting(std::string_view name);

}  // namespace engine
