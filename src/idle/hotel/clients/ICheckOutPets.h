#pragma once
// How the check-in manager sends an owner for its pet at check-out.
#include "idle/hotel/save/CheckInData.h"

namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel::Clients {

class ICheckOutPets {
public:
    virtual ~ICheckOutPets() = default;
    // The owner (a live client with that identity, else a new one) comes for the pet.
    virtual void BeginCheckOut(const ClientIdentity& ownerIdentity, Pets::HotelPet* pet) = 0;
};

}  // namespace Voredude::Idle::Hotel::Clients
