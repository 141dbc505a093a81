#pragma once
// What the desk and counter tasks ask of their stations. The desks and the shop counter
// implement these; they carry more operations once those stations exist.
#include "level/workstations/WorkstationTypes.h"

namespace Voredude::Gameplay::Workstations {

// A client's check-in at a desk.
class ICanCheckIn {
public:
    virtual ~ICanCheckIn() = default;
    // The pet container the client carries, or nullptr when its pet comes without one.
    virtual ICarriableObject* CarriedPetContainer() const = 0;
};

class ICheckInStation {
public:
    virtual ~ICheckInStation() = default;
    virtual bool HasClient() const = 0;
    // The client's check-in being served, or nullptr.
    virtual ICanCheckIn* CurrentCheckIn() const = 0;
};

class ICheckOutStation {
public:
    virtual ~ICheckOutStation() = default;
    virtual bool HasClient() const = 0;
};

class IShopStation {
public:
    virtual ~IShopStation() = default;
    virtual bool HasClient() const = 0;
    // The shelf is empty: it must be resupplied before it serves again.
    virtual bool IsEmpty() const = 0;
};

// Where a checked-in pet is left.
class IPetDropOff {
public:
    virtual ~IPetDropOff() = default;
    virtual bool HasAvailableSlot() const = 0;
};

}  // namespace Voredude::Gameplay::Workstations
