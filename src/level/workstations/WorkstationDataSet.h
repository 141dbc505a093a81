#pragma once
// The data asset of one workstation kind: its id, upgrade notification, icon, and one
// WorkstationData per upgrade level (the index is the level).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::Workstations {

class WorkstationDataSet : public engine::Asset, public WorkstationStatLookup {
public:
    // The asset type name of data set files in a bundle manifest.
    static constexpr const char* AssetTypeName = "WorkstationDataSet";

    WorkstationDataSet() = default;
    WorkstationDataSet(std::string id, std::vector<std::shared_ptr<WorkstationData>> levels,
                       std::string assetName = {});

    const std::string& Id() const { return _id; }
    int UpgradeNotificationId() const { return _upgradeNotificationId; }
    const std::string& Icon() const { return _icon; }
    const std::vector<std::shared_ptr<WorkstationData>>& Datas() const { return _dataSet; }
    int MaxLevel() const { return static_cast<int>(_dataSet.size()) - 1; }
    // The asset's name (the file's asset name, or the one given at construction).
    std::string AssetName() const;

    // The data of the level; out of range: logged, and the last level's data (nullptr when
    // there is none).
    WorkstationData* GetWorkstationData(int level) const;
    // For each stat data in order, the stat of that level with its key; absent keys skipped.
    void GetWorkstationStats(int level, const std::vector<const WorkstationStatData*>& statData,
                             std::vector<const WorkstationStat*>& stats) const;

    const WorkstationStatData* Find(const std::string& key) const override;

    // A data set read from its file. Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<WorkstationDataSet> FromJson(const nlohmann::json& json,
                                                        std::string assetName = {});
    // Registers the asset type with the bundle loader.
    static void RegisterAssetType();

private:
    std::string _id = "some_workstation";
    int _upgradeNotificationId = 0;
    std::string _icon;
    std::vector<std::shared_ptr<WorkstationData>> _dataSet;
    std::vector<std::shared_ptr<WorkstationStatData>> _statData;
    std::string _assetName;
};

}  // namespace Voredude::Gameplay::Workstations
