/*
 * Turns one JSON text per character kind into a shared animator controller and skeleton. Load
 * checks the kind, reads its file, hands the text to FromJson and keeps the result in a map, so
 * later calls with that kind return the same object.
 */
#include "engine/animation/CharacterData.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace engine::animation {

CharacterData CharacterData::FromJson(const std::string& jsonText) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("animator") || !j.contains("skeleton"))
        throw std::runtime_error("needs \"animator\" and \"skeleton\"");
    CharacterData data;
    // Turned back into text because both readers take text; their exceptions pass through
    // unchanged.
    data.animator =
        std::make_shared<AnimatorControllerData>(AnimatorControllerData::FromJson(j["animator"].dump()));
    data.skeleton = std::make_shared<SkeletonData>(SkeletonData::FromJson(j["skeleton"].dump()));
    return data;
}

std::shared_ptr<const CharacterData> CharacterData::Load(const std::string& kind) {
    // Only successes are stored, so a kind that failed is read again at the next call.
    static std::map<std::string, std::shared_ptr<const CharacterData>> loaded;
    if (auto it = loaded.find(kind); it != loaded.end()) return it->second;
    if (kind.find('/') != std::string::npos) {
        Log::Error("[CharacterData] Not a character kind: '" + kind + "'");
        return nullptr;
    }
    auto path = SafeJoin(Folders::StreamingAssetsPath(), "characters/" + kind + ".json");
    if (!path) {
        Log::Error("[CharacterData] Not a character kind: '" + kind + "'");
        return nullptr;
    }
    std::ifstream in(*path);
    if (!in) {
        Log::Error("[CharacterData] Character kind '" + kind + "' not found at " + path->string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // FromJson runs inside the try, so broken content becomes a log line and null, and the map
        // is left as it was.
        auto data = std::make_shared<const CharacterData>(FromJson(text.str()));
        loaded[kind] = data;
        return data;
    } catch (const std::exception& e) {
        Log::Error("[CharacterData] Character kind '" + kind + "' is broken: " + e.what());
        return nullptr;
    }
}

}  // namespace engine::animation
