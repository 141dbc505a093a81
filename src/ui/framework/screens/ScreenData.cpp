/*
 * Reads screen assets from JSON files and caches one object per asset name, so that pointers can
 * serve as identities. Load tries the cache first and stores only assets that passed its checks,
 * so a name that failed is tried again on the next call. ReloadFromFiles moves the cached objects
 * to a second list that is never cleared, which keeps pointers given out earlier alive.
 */
#include "ui/framework/screens/ScreenData.h"

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace Voredude::UI {

namespace {
// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::unique_ptr<ScreenData>, std::less<>>& Loaded() {
    static std::map<std::string, std::unique_ptr<ScreenData>, std::less<>> loaded;
    return loaded;
}
// Assets no longer handed out, kept because screens may still hold them.
std::vector<std::unique_ptr<ScreenData>>& Retired() {
    static std::vector<std::unique_ptr<ScreenData>> retired;
    return retired;
}
}  // namespace

void ScreenData::ReloadFromFiles() {
    // Moving the unique_ptr keeps the object's address. The next Load of the same name makes a new
    // object, which is not equal by identity to this one.
    for (auto& [name, data] : Loaded()) Retired().push_back(std::move(data));
    Loaded().clear();
}

const ScreenData* ScreenData::Load(std::string_view assetName) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(assetName); it != loaded.end()) return it->second.get();

    std::string name(assetName);
    if (name.find('/') != std::string::npos) {
        engine::Log::Error("[ScreenData] Not a screen data asset name: '" + name + "'");
        return nullptr;
    }
    auto path = engine::SafeJoin(engine::Folders::StreamingAssetsPath(), "ui/screens/" + name + ".json");
    if (!path) {
        engine::Log::Error("[ScreenData] Not a screen data asset name: '" + name + "'");
        return nullptr;
    }
    std::ifstream in(*path);
    if (!in) {
        engine::Log::Error("[ScreenData] Screen data asset '" + name + "' not found at " + path->string());
        return nullptr;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which the next test catches.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("_sceneName") ||
        !json["_sceneName"].is_string()) {
        engine::Log::Error("[ScreenData] Screen data asset '" + name + "' has no \"_sceneName\" text");
        return nullptr;
    }
    auto data = std::make_unique<ScreenData>();
    data->_sceneName = json["_sceneName"].get<std::string>();
    // Taken before the move below empties data.
    const ScreenData* result = data.get();
    loaded.emplace(std::move(name), std::move(data));
    return result;
}

}  // namespace Voredude::UI
