/*
 * Decides when the next client may arrive by comparing the time since a reference with the places
 * already taken. Tick runs the spawn action at most once per call, and arrivals are sped up or
 * held back by moving the reference. The occupant count is worked out afresh on each Tick, so a
 * client that turns into a guest keeps its place in the sum.
 */
#include "idle/hotel/clients/ClientSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "idle/hotel/HotelData.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::Idle::Hotel::Clients {

ClientSpawner::ClientSpawner(std::string activePetShop, HotelSaveData* hotelSaveData,
                             SaveService::PetShopSaveData* petShopSaveData, std::function<void()> spawnAction,
                             HotelData* hotelData)
    : _activePetShop(std::move(activePetShop)),
      _hotelSaveData(hotelSaveData),
      _petShopSaveData(petShopSaveData),
      _spawnAction(std::move(spawnAction)),
      _hotelData(hotelData) {
    _guests = Guests();
    if (_hotelSaveData)
        _checkInsChanged = _hotelSaveData->OnCheckInsChanged.Connect(
            [this](const CheckInPtr& c) { HandleCheckInsChanged(c); });
}

int ClientSpawner::Guests() const {
    return _hotelSaveData ? _hotelSaveData->CountGuests(_activePetShop) : 0;
}

int ClientSpawner::Interval() const {
    // At least 1, because Tick divides by it.
    return _hotelData ? std::max(1, _hotelData->SecondsBetweenEachClientSpawn()) : 1;
}

int ClientSpawner::SlotsCount() const {
    return _hotelData ? _hotelData->SlotsCount() : 0;
}

engine::DateTime ClientSpawner::Reference() const {
    if (!_petShopSaveData) return engine::Clock::Current().UtcNow();
    return _petShopSaveData->GetData(_activePetShop).HotelClientTimerStart;
}

void ClientSpawner::SetReference(engine::DateTime time) {
    if (_petShopSaveData) _petShopSaveData->SetHotelClientSpawnStartTime(_activePetShop, time);
}

// Whole intervals since the reference are the occupants allowed so far. With an interval of 60 s,
// one client and one guest, 179 s allow 2 and nobody comes; 180 s allow 3, so one more does.
void ClientSpawner::Tick(int spawnedClients, engine::DateTime utcNow) {
    const int guests = Guests();
    if (spawnedClients + guests >= SlotsCount()) return;
    const double elapsed = (utcNow - Reference()).TotalSeconds();
    const float ratio = static_cast<float>(elapsed) / static_cast<float>(Interval());
    const double allowed = std::max(0.0, std::floor(static_cast<double>(ratio)));
    if (allowed - spawnedClients - guests >= 1 && _spawnAction) _spawnAction();
}

void ClientSpawner::SetHotelData(HotelData* data) {
    const int oldSlots = SlotsCount();
    _hotelData = data;
    if (SlotsCount() > oldSlots && _guests == SlotsCount()) SetReference(engine::Clock::Current().UtcNow());
}

void ClientSpawner::AnticipateFirstSpawn() {
    SetReference(engine::Clock::Current().UtcNow() - engine::TimeSpan::FromSeconds(Interval()));
}

void ClientSpawner::SpawnAllClients() {
    SetReference(engine::Clock::Current().UtcNow() -
                 engine::TimeSpan::FromSeconds(static_cast<double>(SlotsCount()) * Interval()));
}

void ClientSpawner::HandleCheckInsChanged(const CheckInPtr& checkIn) {
    if (!checkIn || checkIn->PetShopKey != _activePetShop) return;
    const int before = _guests;
    _guests = Guests();
    // Only a rise that takes the last place restarts the clock; `_guests` holds the previous count
    // to tell a rise from a fall.
    if (_guests > before && _guests == SlotsCount()) SetReference(engine::Clock::Current().UtcNow());
}

void ClientSpawner::Dispose() {
    // Disconnect first, so that no check-in change reaches the handler once the pointers are
    // cleared.
    _checkInsChanged = engine::ScopedConnection();
    _activePetShop.clear();
    _hotelSaveData = nullptr;
    _petShopSaveData = nullptr;
    _hotelData = nullptr;
    _spawnAction = nullptr;
}

}  // namespace Voredude::Idle::Hotel::Clients
