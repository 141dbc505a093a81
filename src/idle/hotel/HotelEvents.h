#pragma once
// The hotel's events on the bus. The hotel panel of the map's HUD rebuilds itself on
// UpdateHotelUIEvent, which is always dispatched by type (no event object).
#include "core/KVEvent.h"

namespace Voredude::Idle::Hotel {

class HotelData;
namespace Clients {
class HotelClient;
}
namespace Pets {
class HotelPet;
}

// A client has handed its pet over at the desk.
class CheckedInEvent : public PetShopEvent {
public:
    CheckedInEvent(Clients::HotelClient* client, Pets::HotelPet* pet) : _client(client), _pet(pet) {}
    Clients::HotelClient* Client() const { return _client; }
    Pets::HotelPet* Pet() const { return _pet; }

private:
    Clients::HotelClient* _client;
    Pets::HotelPet* _pet;
};

// The player gave a guest the treat it wanted.
class HotelTreatGivenEvent : public PetShopEvent {
public:
    explicit HotelTreatGivenEvent(Pets::HotelPet* pet) : _pet(pet) {}
    Pets::HotelPet* Pet() const { return _pet; }

private:
    Pets::HotelPet* _pet;
};

// The player tapped a roaming guest: its check-out begins when its stay is over.
class CheckOutRequestedEvent : public PetShopEvent {
public:
    explicit CheckOutRequestedEvent(Pets::HotelPet* pet) : _pet(pet) {}
    Pets::HotelPet* Pet() const { return _pet; }

private:
    Pets::HotelPet* _pet;
};

}  // namespace Voredude::Idle::Hotel

namespace Voredude::Idle {

// The hotel's stays or level changed.
class UpdateHotelUIEvent : public PetShopEvent {};

// The player paid for the next hotel level: `Level` is the level index to switch to,
// `HotelData` the level the hotel had when it was bought.
class HotelUpgradePurchasedEvent : public PetShopEvent {
public:
    HotelUpgradePurchasedEvent(int level, Hotel::HotelData* hotelData)
        : _level(level), _hotelData(hotelData) {}
    int Level() const { return _level; }
    Hotel::HotelData* HotelData() const { return _hotelData; }

private:
    int _level;
    Hotel::HotelData* _hotelData;
};

}  // namespace Voredude::Idle
