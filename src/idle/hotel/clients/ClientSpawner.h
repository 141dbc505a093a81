#pragma once
// When the next hotel client may walk in, on a clock of real (UTC) time: with reference time R
// (the shop's saved `HotelClientTimerStart`) and interval I, the n-th occupant (live clients
// plus stays) may arrive from R + n x I on, one per frame at most, while the hotel has a free
// place for it.
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "idle/hotel/save/HotelSaveData.h"

namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::Idle::Hotel {
class HotelData;
}

namespace Voredude::Idle::Hotel::Clients {

class ClientSpawner {
public:
    ClientSpawner(std::string activePetShop, HotelSaveData* hotelSaveData,
                  SaveService::PetShopSaveData* petShopSaveData, std::function<void()> spawnAction,
                  HotelData* hotelData);
    ~ClientSpawner() { Dispose(); }
    ClientSpawner(const ClientSpawner&) = delete;
    ClientSpawner& operator=(const ClientSpawner&) = delete;

    void Tick(int spawnedClients, engine::DateTime utcNow);
    void SetHotelData(HotelData* data);
    // The first client walks in at once.
    void AnticipateFirstSpawn();
    // Every free place may be filled at once.
    void SpawnAllClients();
    void Dispose();

    int Guests() const;

private:
    void HandleCheckInsChanged(const CheckInPtr& checkIn);
    void SetReference(engine::DateTime time);
    engine::DateTime Reference() const;
    int Interval() const;
    int SlotsCount() const;

    std::string _activePetShop;
    int _guests = 0;
    HotelSaveData* _hotelSaveData = nullptr;
    SaveService::PetShopSaveData* _petShopSaveData = nullptr;
    std::function<void()> _spawnAction;
    HotelData* _hotelData = nullptr;
    engine::ScopedConnection _checkInsChanged;
};

}  // namespace Voredude::Idle::Hotel::Clients
