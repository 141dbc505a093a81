/*
 * Looks up presentation assets by class name in a cache that is filled from the bundle on demand.
 * Each lookup goes through Assets(), which registers the JSON readers and loads both asset kinds
 * while no goal data is held, then scans the matching list. Callers get plain pointers, so
 * ownership stays here, and Clear() sets old assets aside instead of freeing them.
 */
#include "level/rules/objectives/GoalDataProvider.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Goals::Serialization {

namespace {

struct Loaded {
    std::vector<std::shared_ptr<GoalData>> goalData;
    std::vector<std::shared_ptr<DefeatConditionData>> defeatConditionData;
};

// A missing key or a value that is not a string gives an empty string, so one bad field does not
// make the whole asset fail.
std::string Text(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Kept once the bundle gave some goal data. A load that failed or found none (the bundle not
// loaded yet) is tried again at the next lookup instead of leaving every goal without its
// presentation for the rest of the run.
Loaded& Cache() {
    static Loaded loaded;
    return loaded;
}

const Loaded& Assets() {
    Loaded& loaded = Cache();
    if (!loaded.goalData.empty()) return loaded;
    GoalDataProvider::RegisterAssetTypes();
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    try {
        // Both lists are loaded into locals first. If the second load throws, the cache keeps its
        // earlier contents and the next lookup starts over, rather than holding goals without
        // conditions.
        auto goals = BundleResources::LoadAllAssets<GoalData>(GoalDataProvider::BundleName);
        auto conditions = BundleResources::LoadAllAssets<DefeatConditionData>(GoalDataProvider::BundleName);
        loaded.goalData = std::move(goals);
        loaded.defeatConditionData = std::move(conditions);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Couldn't load the goal data of bundle \"level-data\": ") + e.what());
    }
    return loaded;
}

}  // namespace

void GoalDataProvider::Clear() {
    // Lookups hand out plain pointers, so what was loaded is kept for the rest of the run.
    static std::vector<Loaded> retired;
    // Moving the vectors moves only the shared pointers, so the assets keep their addresses and
    // earlier callers' pointers still hold.
    retired.push_back(std::move(Cache()));
    Cache() = Loaded{};
}

void GoalDataProvider::RegisterAssetTypes() {
    engine::RegisterJsonAssetType<GoalData>("GoalData", [](const nlohmann::json& j) {
        auto data = std::make_shared<GoalData>();
        data->GoalType = Text(j, "goalType");
        data->Icon = Text(j, "icon");
        data->FrameIcon = Text(j, "frameIcon");
        data->Label = Text(j, "label");
        data->FailedDescription = Text(j, "failedDescription");
        data->TooltipKey = Text(j, "tooltipKey");
        return data;
    });
    engine::RegisterJsonAssetType<DefeatConditionData>("DefeatConditionData", [](const nlohmann::json& j) {
        auto data = std::make_shared<DefeatConditionData>();
        data->DefeatConditionType = Text(j, "defeatConditionType");
        data->Icon = Text(j, "icon");
        data->Description = Text(j, "description");
        auto show = j.find("showDefeatCondition");
        // Only a JSON boolean true shows the condition; a missing key, the number 1 or the text
        // "true" all give false.
        data->ShowDefeatCondition = show != j.end() && show->is_boolean() && show->get<bool>();
        data->TooltipLocalizationKey = Text(j, "tooltipLocalizationKey");
        return data;
    });
}

const GoalData* GoalDataProvider::GetGoalData(const std::string& goalTypeName) {
    for (const auto& data : Assets().goalData) {
        if (data && data->GoalType == goalTypeName) return data.get();
    }
    return nullptr;
}

const DefeatConditionData* GoalDataProvider::GetDefeatConditionData(
    const std::string& defeatConditionTypeName) {
    for (const auto& data : Assets().defeatConditionData) {
        // The comparison is exact and case-sensitive, and empty entries are skipped.
        if (data && data->DefeatConditionType == defeatConditionTypeName) return data.get();
    }
    return nullptr;
}

}  // namespace Voredude::Gameplay::Goals::Serialization
