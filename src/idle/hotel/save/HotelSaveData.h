#pragma once
// The stays of the pet hotels of every pet shop, as one save module: table "HotelDao" of
// "SaveData.db", one row per stay, no primary key. Adding, removing and updating a stay report
// the module changed, on which the save service rewrites the table at once; changes made to a
// stay in place reach the file with the next of those.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "idle/hotel/save/CheckInData.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::Idle::Hotel {

using CheckInPtr = std::shared_ptr<CheckInData>;

class HotelSaveData final : public SaveService::SaveDataModule {
public:
    explicit HotelSaveData(std::vector<CheckInPtr> checkIns = {}) : _checkIns(std::move(checkIns)) {}

    // The stay added or removed.
    engine::Signal<const CheckInPtr&> OnCheckInsChanged;

    // Every shop's stays, in the order they were added (after a load, in row order).
    const std::vector<CheckInPtr>& CheckIns() const { return _checkIns; }

    void Add(CheckInPtr checkIn);
    // Removes that very stay; a stay not in the list changes nothing and saves nothing.
    void Remove(const CheckInPtr& checkIn);
    // The first stay, over every shop, whose pet has the id; none when there is none.
    CheckInPtr TryGetCheckInData(uint8_t petId) const;
    bool HasPetWithId(uint8_t id) const;
    bool HasClientWithId(uint8_t id) const;
    int CountGuests(const std::string& petShopKey) const;
    // Appends the shop's stays, in list order.
    void GetAllCheckIns(const std::string& petShopKey, std::vector<CheckInPtr>& list) const;
    // Puts the stay in place of the first whose client has the id and saves; nothing without one.
    void UpdateData(uint8_t clientId, CheckInPtr checkIn);
    // Saves the stays as they are now (a treat or a slot changed in place).
    void Save() { InvokeChanged(); }

private:
    std::vector<CheckInPtr> _checkIns;
};

struct HotelDao {
    static constexpr const char* TableName = "HotelDao";
    std::string PetShopKey;
    std::string SlotId;
    uint8_t PetId = 0;
    std::string PetBreed;
    int32_t PetAppearanceIndex = 0;
    uint8_t ClientId = 0;
    int32_t ClientModelId = 0;
    int32_t ClientAppearanceSeed = 0;
    engine::DateTime CheckInDate;
    engine::DateTime LastTreatDate;

    static ZizivodiVuruv::Database::RecordDescriptor<HotelDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<HotelDao>(
            TableName, Column("PetShopKey", &HotelDao::PetShopKey), Column("SlotId", &HotelDao::SlotId),
            Column("PetId", &HotelDao::PetId), Column("PetBreed", &HotelDao::PetBreed),
            Column("PetAppearanceIndex", &HotelDao::PetAppearanceIndex),
            Column("ClientId", &HotelDao::ClientId), Column("ClientModelId", &HotelDao::ClientModelId),
            Column("ClientAppearanceSeed", &HotelDao::ClientAppearanceSeed),
            Column("CheckInDate", &HotelDao::CheckInDate), Column("LastTreatDate", &HotelDao::LastTreatDate));
    }
};

}  // namespace Voredude::Idle::Hotel
