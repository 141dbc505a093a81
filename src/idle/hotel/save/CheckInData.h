#pragma once
// One running stay of a pet hotel: whose pet, whose client, since when, in which slot. One
// object is shared by reference between the hotel save, the slot the guest occupies and the
// check-in manager, so a change through any of them is the same change.
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::Idle::Hotel {

// A hotel pet: ids 0 to 254, unique among live pets and stored stays.
struct PetIdentity {
    uint8_t Id = 0;
    std::string Breed;
    int32_t AppearanceIndex = 0;

    std::string ToString() const { return "HotelPet " + std::to_string(Id); }
    bool operator==(const PetIdentity&) const = default;
};

// The client who brought the pet and fetches it: ids 0 to 254, unique like the pets'.
struct ClientIdentity {
    uint8_t Id = 0;
    int32_t ModelId = 0;
    int32_t AppearanceSeed = 0;

    bool operator==(const ClientIdentity&) const = default;
};

struct CheckInData {
    std::string PetShopKey;
    PetIdentity Pet;
    ClientIdentity Client;
    engine::DateTime CheckInDate;    // UTC; a treat moves it earlier
    engine::DateTime LastTreatDate;  // UTC; when the last treat was given or its timer started
    std::string SlotId;              // empty until the stay has a slot
};

}  // namespace Voredude::Idle::Hotel
