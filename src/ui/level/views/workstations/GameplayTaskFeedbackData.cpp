/*
 * Turns the JSON list into records of task class and sound name, then answers lookups by a task's
 * runtime class. Default loads the list once through FromJson, and TryGetTaskFeedbackData scans
 * the records in file order. Class names go through the engine's type registry, so a class must be
 * registered before the data is read.
 */
#include "ui/level/views/workstations/GameplayTaskFeedbackData.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "level/workstations/GameplayTask.h"

namespace Voredude::Gameplay::Workstations::View {

GameplayTaskFeedbackData GameplayTaskFeedbackData::FromJson(const nlohmann::json& json) {
    GameplayTaskFeedbackData data;
    if (!json.is_object() || !json.contains("feedback") || !json["feedback"].is_array()) {
        engine::Log::Error("GameplayTaskFeedbackData: 'feedback' must be a list");
        return data;
    }
    for (const auto& record : json["feedback"]) {
        // A missing key reads as null, which is not a string, so it is rejected like a wrong type.
        // The object check comes first because `value` throws on other kinds of JSON.
        if (!record.is_object() || !record.value("task", nlohmann::json()).is_string() ||
            !record.value("sound", nlohmann::json()).is_string()) {
            engine::Log::Error("GameplayTaskFeedbackData: a record needs text 'task' and 'sound'");
            continue;
        }
        auto name = record["task"].get<std::string>();
        auto type = engine::TypeRegistry::Global().Find(name);
        if (!type) {
            engine::Log::Error("GameplayTaskFeedbackData: unknown task class '" + name + "'");
            continue;
        }
        data._records.push_back({*type, record["sound"].get<std::string>()});
    }
    return data;
}

const GameplayTaskFeedbackData& GameplayTaskFeedbackData::Default() {
    // Built at the first call and kept, so classes registered later are not picked up.
    static const GameplayTaskFeedbackData data = [] {
        // The installed data, else the source tree's (tests point the streaming assets elsewhere).
        auto path = engine::Folders::StreamingAssetsPath() / "views" / "GameplayTaskFeedbackData.json";
        if (!std::filesystem::exists(path))
            path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "GameplayTaskFeedbackData.json";
        std::ifstream in(path);
        // With exceptions off, a missing or malformed file comes back as a discarded value.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("GameplayTaskFeedbackData: cannot read " + path.string());
            return GameplayTaskFeedbackData{};
        }
        return FromJson(json);
    }();
    return data;
}

std::optional<FeedbackData> GameplayTaskFeedbackData::TryGetTaskFeedbackData(const GameplayTask* task) const {
    if (task == nullptr) return std::nullopt;
    // `typeid` on the dereferenced pointer gives the dynamic class; a null pointer would throw
    // here.
    std::type_index type = typeid(*task);
    // If two records name the same class, the first one wins.
    for (const auto& record : _records)
        if (record.Task == type) return record;
    return std::nullopt;
}

}  // namespace Voredude::Gameplay::Workstations::View
