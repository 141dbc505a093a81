/*
 * Keeps the last counted ad time per placement, loads and stores it as table rows, and converts
 * the older one-column table. The map answers lookups while a separate id list keeps the row
 * order, so both must hold the same ids. UpdateData changes them together and then reports the
 * change.
 */
#include "economy/ads/AdvertisementSaveData.h"

#include "engine/core/Log.h"
#include "persistence/DataMigration.h"
#include "persistence/IDatabase.h"
#include "persistence/IDatabaseProvider.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Advertisement {

using NewDao = Serialization::AdvertisementDao;
using OldDao = AdvertisementSaveDataSerializer::AdvertisementDao;

// With duplicate ids the later entry's time wins, but the id keeps its first position. The count
// check has to precede the assignment, which would otherwise make the id look known already.
AdvertisementSaveData::AdvertisementSaveData(std::vector<Data> entries) {
    for (auto& entry : entries) {
        if (!_dataDictionary.count(entry.PlacementId())) _order.push_back(entry.PlacementId());
        _dataDictionary[entry.PlacementId()] = entry;
    }
}

void AdvertisementSaveData::UpdateData(const std::string& placementId, int64_t ticks) {
    auto it = _dataDictionary.find(placementId);
    if (it == _dataDictionary.end()) {
        _dataDictionary.emplace(placementId, Data(placementId, ticks));
        // Only a new id joins the order list; a repeated one would write its row twice.
        _order.push_back(placementId);
    } else {
        it->second.SetTicks(ticks);
    }
    InvokeChanged();
}

std::unique_ptr<AdvertisementSaveData> AdvertisementSaveDataSerializer::Deserialize(
    const std::vector<NewDao>& daos) {
    std::vector<AdvertisementSaveData::Data> entries;
    for (const auto& row : daos) entries.emplace_back(row.PlacementId, row.LastSeenAdTicks);
    return std::make_unique<AdvertisementSaveData>(std::move(entries));
}

void AdvertisementSaveDataSerializer::Serialize(const AdvertisementSaveData& module,
                                                std::vector<NewDao>& rows) {
    for (const auto& id : module._order) {
        // Throws if the list holds an id that the map lacks.
        const auto& entry = module._dataDictionary.at(id);
        rows.push_back({entry.PlacementId(), entry.LastSeenAdTicks()});
    }
}

engine::Task<> AdvertisementSaveDataSerializer::PlacementIdAsPrimaryKey(
    ZizivodiVuruv::Database::IDatabaseProvider& provider) {
    engine::Log::Info("Old Save data detected. Updating AdvertisementDao data");
    auto& database = provider.GetDatabase(true);
    // No temporaries inside a co_await expression (the compiler mishandles them); the
    // requests run in the order they are queued.
    auto read = database.GetTable<OldDao>();
    // Both formats use the same table name, so the old rows must be in memory before the drop is
    // queued.
    auto old = co_await read;
    std::string drop = "DROP TABLE AdvertisementDao";
    database.WriteQuery<NewDao>(std::move(drop), "Failed to Drop table", {}).Forget();
    // The table is made anew in the new format by the first write after the drop, so the old
    // cooldown survives (with several old rows the last one remains).
    std::vector<NewDao> rows;
    for (const auto& row : old) rows.push_back({OldPlacementId, row.LastSeenAdTicks});
    // With no old rows nothing is inserted, and only the drop is queued.
    if (!rows.empty()) database.InsertData(std::move(rows)).Forget();
}

REGISTER_SAVE_MODULE_SERIALIZER(AdvertisementSaveDataSerializer);
REGISTER_DATA_MIGRATION_METHOD("Application", "1.4.1", AdvertisementSaveDataSerializer,
                               PlacementIdAsPrimaryKey);

}  // namespace Voredude::Advertisement
