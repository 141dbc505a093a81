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

std::string Text(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Loaded& Assets() {
    static const Loaded loaded = [] {
        Loaded l;
        GoalDataProvider::RegisterAssetTypes();
        using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
        try {
            l.goalData = BundleResources::LoadAllAssets<GoalData>(GoalDataProvider::BundleName);
            l.defeatConditionData =
                BundleResources::LoadAllAssets<DefeatConditionData>(GoalDataProvider::BundleName);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Couldn't load the goal data of bundle \"level-data\": ") +
                               e.what());
        }
        return l;
    }();
    return loaded;
}

}  // namespace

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
        if (data && data->DefeatConditionType == defeatConditionTypeName) return data.get();
    }
    return nullptr;
}

}  // namespace Voredude::Gameplay::Goals::Serialization
