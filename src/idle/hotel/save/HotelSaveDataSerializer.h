#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace ZizivodiVuruv::Database {
class IDatabaseProvider;
}

namespace Voredude::Idle::Hotel {

class HotelSaveDataSerializer final : public SaveService::SaveDataModuleSerializer<HotelSaveData, HotelDao> {
public:
    // The version of the saved data whose older tables the slot rework migration mends.
    static constexpr const char* SlotReworkVersion = "1.0.30";

    // One stay per row, in row order. A stay keeps its saved last treat; a row without one (the
    // minimum date: written before treats were saved) starts its treat timer at the load time.
    std::unique_ptr<HotelSaveData> Deserialize(const std::vector<HotelDao>& rows) override;
    void Serialize(const HotelSaveData& module, std::vector<HotelDao>& rows) override;
    // Stays of saves older than the slot rework lose their slot (the next hotel set-up gives each
    // the first free one) and start their treat timers now.
    static engine::Task<> UpdateSlotReworkData(ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider);

private:
    std::vector<CheckInPtr> _checkIns;  // scratch
};

// Puts the hotel's module into the save's serializer table and its data fix among the save's
// migrations (start-up does, before the save database opens); the result takes both out again.
std::function<void()> RegisterHotelSave();

}  // namespace Voredude::Idle::Hotel
