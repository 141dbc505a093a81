#pragma once
// When each placement last finished a rewarded ad that counts toward its cooldown: a save
// module kept in the table AdvertisementDao of "SaveData.db" (one row per placement). Times are
// UTC tick counts (100 ns since 0001-01-01). Every change marks the module changed, which
// writes the table in one transaction.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace ZizivodiVuruv::Database {
class IDatabaseProvider;
}

namespace Voredude::Advertisement {

class AdvertisementSaveData final : public SaveService::SaveDataModule {
public:
    class Data {
    public:
        Data() = default;
        Data(std::string placementId, int64_t ticks)
            : _placementId(std::move(placementId)), _lastSeenAdTicks(ticks) {}
        const std::string& PlacementId() const { return _placementId; }
        int64_t LastSeenAdTicks() const { return _lastSeenAdTicks; }
        void SetTicks(int64_t ticks) { _lastSeenAdTicks = ticks; }

    private:
        std::string _placementId;
        int64_t _lastSeenAdTicks = 0;
    };

    AdvertisementSaveData() = default;
    explicit AdvertisementSaveData(std::vector<Data> entries);

    const std::map<std::string, Data>& DataDictionary() const { return _dataDictionary; }
    // Creates or updates the placement's entry and marks the module changed.
    void UpdateData(const std::string& placementId, int64_t ticks);

private:
    std::map<std::string, Data> _dataDictionary;
    std::vector<std::string> _order;  // row order as read

    friend class AdvertisementSaveDataSerializer;
};

namespace Serialization {

struct AdvertisementDao {
    std::string PlacementId;
    int64_t LastSeenAdTicks = 0;

    static ZizivodiVuruv::Database::RecordDescriptor<AdvertisementDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<AdvertisementDao>("AdvertisementDao",
                                       PrimaryKey("PlacementId", &AdvertisementDao::PlacementId),
                                       Column("LastSeenAdTicks", &AdvertisementDao::LastSeenAdTicks));
    }
};

}  // namespace Serialization

class AdvertisementSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<AdvertisementSaveData, Serialization::AdvertisementDao> {
public:
    // The table's older format: one column, the tick count, as primary key.
    struct AdvertisementDao {
        int64_t LastSeenAdTicks = 0;
        static ZizivodiVuruv::Database::RecordDescriptor<AdvertisementDao> Describe() {
            using namespace ZizivodiVuruv::Database;
            return Table<AdvertisementDao>("AdvertisementDao",
                                           PrimaryKey("LastSeenAdTicks", &AdvertisementDao::LastSeenAdTicks));
        }
    };
    // The placement the older format was kept for.
    static constexpr const char* OldPlacementId = "AdIdleScreen";

    std::unique_ptr<AdvertisementSaveData> Deserialize(
        const std::vector<Serialization::AdvertisementDao>& daos) override;
    void Serialize(const AdvertisementSaveData& module,
                   std::vector<Serialization::AdvertisementDao>& rows) override;

    // The data fix of version "1.4.1": the old rows become rows of "AdIdleScreen".
    static engine::Task<> PlacementIdAsPrimaryKey(ZizivodiVuruv::Database::IDatabaseProvider& provider);
};

}  // namespace Voredude::Advertisement
