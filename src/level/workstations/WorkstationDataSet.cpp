/*
 * Builds the upgrade levels of a workstation from a JSON data set file and serves them by level
 * index. The file loader reads the stat entries first, picks one data class by name, then makes
 * one object of that class per level, which looks up its stat data through the set itself. Lookups
 * hand out raw pointers into objects the set holds, so callers need the set to stay alive.
 * Registration with the asset loader happens during static initialisation.
 */
#include "level/workstations/WorkstationDataSet.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Workstations {

namespace {

using Maker = std::function<std::shared_ptr<WorkstationData>()>;

// Pairs a class name with a maker of fresh instances, so a new kind needs just one more row in the
// list below.
template <typename T>
std::pair<std::string, Maker> Kind(std::string name) {
    return {std::move(name), [] { return std::make_shared<T>(); }};
}

// The per-kind data classes a data set file may name.
const std::vector<std::pair<std::string, Maker>>& DataClasses() {
    static const std::vector<std::pair<std::string, Maker>> classes = {
        Kind<WorkstationData>("WorkstationData"),
        Kind<ServiceStationData>("ServiceStationData"),
        Kind<CleanableServiceStationData>("CleanableServiceStationData"),
        Kind<ClinicData>("ClinicData"),
        Kind<EstheticsData>("EstheticsData"),
        Kind<GroomingData>("GroomingData"),
        Kind<ShowerData>("ShowerData"),
        Kind<SurgeryData>("SurgeryData"),
        Kind<ReceptionData>("ReceptionData"),
        Kind<ShopData>("ShopData"),
        Kind<BirdseedData>("BirdseedData"),
        Kind<BiscuitData>("BiscuitData"),
        Kind<UtilityLockerData>("UtilityLockerData"),
        Kind<PlayPenData>("PlayPenData"),
        Kind<CushionData>("CushionData"),
    };
    return classes;
}

}  // namespace

// Leaves the stat data list empty, so Find returns nullptr for any key on a set built this way.
WorkstationDataSet::WorkstationDataSet(std::string id, std::vector<std::shared_ptr<WorkstationData>> levels,
                                       std::string assetName)
    : _id(std::move(id)), _dataSet(std::move(levels)), _assetName(std::move(assetName)) {
    for (size_t i = 0; i < _dataSet.size(); ++i) {
        // A null entry is skipped but keeps its index, so later levels are not renumbered.
        if (_dataSet[i]) _dataSet[i]->SetLogName(_id + " level " + std::to_string(i));
    }
}

std::string WorkstationDataSet::AssetName() const {
    return Name().empty() ? _assetName : Name();
}

WorkstationData* WorkstationDataSet::GetWorkstationData(int level) const {
    const int count = static_cast<int>(_dataSet.size());
    // A negative level also ends at the last entry, not the first: with 3 levels, both -1 and 3
    // give level 2. The check must precede the cast below, which would turn -1 into a huge index.
    if (level < 0 || level >= count) {
        engine::Log::Error("'" + AssetName() + "': out of range workstation data requested (" +
                           std::to_string(level) + "/" + std::to_string(count) + ")");
        return count == 0 ? nullptr : _dataSet.back().get();
    }
    return _dataSet[static_cast<size_t>(level)].get();
}

void WorkstationDataSet::GetWorkstationStats(int level,
                                             const std::vector<const WorkstationStatData*>& statData,
                                             std::vector<const WorkstationStat*>& stats) const {
    WorkstationData* data = GetWorkstationData(level);
    if (!data) return;
    for (const auto* wanted : statData) {
        if (!wanted) continue;
        // Appends without clearing, so the caller's earlier entries stay. The result can be
        // shorter than statData, so the two lists can't be matched by index.
        if (const auto* stat = data->GetStat(wanted->Key())) stats.push_back(stat);
    }
}

const WorkstationStatData* WorkstationDataSet::Find(const std::string& key) const {
    // With duplicate keys the first entry in file order wins.
    for (const auto& data : _statData) {
        if (data->Key() == key) return data.get();
    }
    return nullptr;
}

std::shared_ptr<WorkstationDataSet> WorkstationDataSet::FromJson(const nlohmann::json& json,
                                                                 std::string assetName) {
    const std::string where = "workstation data set '" + assetName + "': ";
    try {
        if (!json.is_object()) throw std::runtime_error("expected an object");
        auto set = std::make_shared<WorkstationDataSet>();
        set->_assetName = assetName;
        set->_id = json.value("id", std::string("some_workstation"));
        set->_upgradeNotificationId = json.value("upgradeNotificationId", 0);
        set->_icon = json.value("icon", std::string());
        // Must run before the levels are read: they receive this set as their lookup, and Find
        // sees just what has been added so far.
        if (auto it = json.find("stats"); it != json.end()) {
            for (const auto& stat : *it) {
                set->_statData.push_back(std::make_shared<WorkstationStatData>(
                    stat.at("key").get<std::string>(), stat.value("hidden", false),
                    stat.value("icon", std::string())));
            }
        }
        const std::string dataClass = json.value("dataClass", std::string("WorkstationData"));
        const Maker* make = nullptr;
        for (const auto& [name, maker] : DataClasses()) {
            // Points into the static class list, so it stays valid after the loop; iterating over
            // copies would leave it dangling.
            if (name == dataClass) make = &maker;
        }
        if (!make) throw std::runtime_error("unknown dataClass '" + dataClass + "'");
        auto levels = json.find("levels");
        // An empty list is accepted and gives MaxLevel -1.
        if (levels == json.end() || !levels->is_array()) throw std::runtime_error("'levels' must be a list");
        for (size_t i = 0; i < levels->size(); ++i) {
            auto data = (*make)();
            try {
                data->ReadDesignerData((*levels)[i], *set);
            } catch (const std::exception& e) {
                // Adds the level index, and the outer catch puts the asset name in front, as in
                // "workstation data set 'x': level 2: ...".
                throw std::runtime_error("level " + std::to_string(i) + ": " + e.what());
            }
            data->SetLogName(set->_id + " level " + std::to_string(i));
            set->_dataSet.push_back(std::move(data));
        }
        return set;
    } catch (const std::exception& e) {
        throw std::runtime_error(where + e.what());
    }
}

void WorkstationDataSet::RegisterAssetType() {
    engine::AssetTypeRegistry::Register(AssetTypeName, [](const engine::AssetSource& source) {
        // FromJson's exceptions pass through to whoever runs this loader.
        return std::shared_ptr<engine::Asset>(FromJson(engine::ReadJsonFile(source.file), source.assetName));
    });
}

}  // namespace Voredude::Gameplay::Workstations

namespace {
// Data set files load from any bundle once this library is linked.
[[maybe_unused]] const bool kRegistered = [] {
    Voredude::Gameplay::Workstations::WorkstationDataSet::RegisterAssetType();
    return true;
}();
}  // namespace
