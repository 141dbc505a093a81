/*
 * Keeps the running stays of all hotels in one list and converts them to and from database rows.
 * Lookups scan that list and hand out the shared stay objects themselves, while Add, Remove and
 * UpdateData report each change they make. The serializer builds the module from rows on load and
 * writes rows from it on save. A migration brings older rows into the form with slots and treat
 * times, and RegisterHotelSave hooks up both serializer and migration.
 */
#include "idle/hotel/save/HotelSaveData.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/hotel/save/HotelSaveDataSerializer.h"
#include "persistence/DataMigration.h"
#include "persistence/IDatabaseProvider.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Idle::Hotel {

void HotelSaveData::Add(CheckInPtr checkIn) {
    if (!checkIn) return;
    // Ids aren't compared here, so the caller must have chosen free ones. The stay is listed
    // before the signals, so listeners already find it.
    _checkIns.push_back(checkIn);
    OnCheckInsChanged.Emit(checkIn);
    InvokeChanged();
}

void HotelSaveData::Remove(const CheckInPtr& checkIn) {
    // Finds the stay by object, not by content: an equal copy is not removed. A null or unlisted
    // stay changes nothing and sends no signal.
    auto found = std::find(_checkIns.begin(), _checkIns.end(), checkIn);
    if (!checkIn || found == _checkIns.end()) return;
    _checkIns.erase(found);
    OnCheckInsChanged.Emit(checkIn);
    InvokeChanged();
}

// Searches the stays of all hotels, which is what keeps a pet id unique across them; null means
// the id is free in the save.
CheckInPtr HotelSaveData::TryGetCheckInData(uint8_t petId) const {
    for (const auto& checkIn : _checkIns)
        if (checkIn->Pet.Id == petId) return checkIn;
    return nullptr;
}

bool HotelSaveData::HasPetWithId(uint8_t id) const {
    return TryGetCheckInData(id) != nullptr;
}

bool HotelSaveData::HasClientWithId(uint8_t id) const {
    // Looks across all hotels too, so a client id taken in one shop counts as taken in the others.
    return std::any_of(_checkIns.begin(), _checkIns.end(),
                       [id](const CheckInPtr& checkIn) { return checkIn->Client.Id == id; });
}

int HotelSaveData::CountGuests(const std::string& petShopKey) const {
    return static_cast<int>(std::count_if(_checkIns.begin(), _checkIns.end(), [&](const CheckInPtr& checkIn) {
        return checkIn->PetShopKey == petShopKey;
    }));
}

void HotelSaveData::GetAllCheckIns(const std::string& petShopKey, std::vector<CheckInPtr>& list) const {
    // Appends without clearing, so the caller passes an empty list unless it wants to collect
    // several shops.
    for (const auto& checkIn : _checkIns)
        if (checkIn->PetShopKey == petShopKey) list.push_back(checkIn);
}

void HotelSaveData::UpdateData(uint8_t clientId, CheckInPtr checkIn) {
    if (!checkIn) return;
    for (auto& entry : _checkIns) {
        if (entry->Client.Id != clientId) continue;
        // Replaces the pointer of the client's first stay, not the contents, so a holder of the
        // old object keeps the old one. An unknown client changes nothing. Unlike Add and Remove,
        // this doesn't emit OnCheckInsChanged.
        entry = std::move(checkIn);
        InvokeChanged();
        return;
    }
}

std::unique_ptr<HotelSaveData> HotelSaveDataSerializer::Deserialize(const std::vector<HotelDao>& rows) {
    _checkIns.clear();
    // Read once, so all rows without a treat date get the same moment.
    const engine::DateTime now = engine::Clock::Current().UtcNow();
    for (const auto& row : rows) {
        auto checkIn = std::make_shared<CheckInData>();
        checkIn->PetShopKey = row.PetShopKey;
        checkIn->SlotId = row.SlotId;
        checkIn->Pet = PetIdentity{row.PetId, row.PetBreed, row.PetAppearanceIndex};
        checkIn->Client = ClientIdentity{row.ClientId, row.ClientModelId, row.ClientAppearanceSeed};
        checkIn->CheckInDate = row.CheckInDate.SpecifyKind(engine::DateTimeKind::Utc);
        // The minimum date means that no treat time was stored. Starting from now keeps the treat
        // timer from seeing a span of many centuries.
        checkIn->LastTreatDate = row.LastTreatDate == engine::DateTime::MinValue
                                     ? now
                                     : row.LastTreatDate.SpecifyKind(engine::DateTimeKind::Utc);
        _checkIns.push_back(std::move(checkIn));
    }
    auto module = std::make_unique<HotelSaveData>(_checkIns);
    _checkIns.clear();
    return module;
}

void HotelSaveDataSerializer::Serialize(const HotelSaveData& module, std::vector<HotelDao>& rows) {
    for (const auto& checkIn : module.CheckIns()) {
        // The values are matched to the row's fields by position, so a change in the order of
        // HotelDao's fields must be repeated here. Rows are appended to what the list already
        // holds.
        rows.push_back(HotelDao{checkIn->PetShopKey, checkIn->SlotId, checkIn->Pet.Id, checkIn->Pet.Breed,
                                checkIn->Pet.AppearanceIndex, checkIn->Client.Id, checkIn->Client.ModelId,
                                checkIn->Client.AppearanceSeed, checkIn->CheckInDate,
                                checkIn->LastTreatDate});
    }
}

// Gives old rows an empty slot, which marks a stay as not yet placed, and a treat timer starting
// now. The provider is held by reference across the awaits, so it must outlive the task.
engine::Task<> HotelSaveDataSerializer::UpdateSlotReworkData(
    ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider) {
    engine::Log::Info("Old Save data detected. Updating HotelDao data");
    auto& database = databaseProvider.GetDatabase(true);
    auto read = database.GetTable<HotelDao>();
    std::vector<HotelDao> rows = co_await read;
    const engine::DateTime now = engine::Clock::Current().UtcNow();
    for (auto& row : rows) {
        row.SlotId.clear();
        row.LastTreatDate = now;
    }
    // The table is replaced only after all rows have been changed in memory, so a failed read
    // leaves it untouched.
    co_await database.ReplaceTable<HotelDao>(std::move(rows));
}

// Returns the function that undoes both registrations. It holds their ids by value, so it can be
// kept and called later; dropping it leaves both in place.
std::function<void()> RegisterHotelSave() {
    using ZizivodiVuruv::Database::DataMigrationMethods;
    const int serializer = SaveService::SaveDataModuleSerializers::Add<HotelSaveDataSerializer>();
    const int migration = DataMigrationMethods::Add(ZizivodiVuruv::Database::MakeDataMigrationMethod(
        ZizivodiVuruv::Database::ApplicationPackage, HotelSaveDataSerializer::SlotReworkVersion,
        "UpdateSlotReworkData", "Voredude::Idle::Hotel::HotelSaveDataSerializer",
        &HotelSaveDataSerializer::UpdateSlotReworkData));
    return [serializer, migration] {
        SaveService::SaveDataModuleSerializers::Remove(serializer);
        DataMigrationMethods::Remove(migration);
    };
}

}  // namespace Voredude::Idle::Hotel
