#pragma once
// What the desk and counter tasks ask of their stations. The desks and the shop counter
// implement these; they carry more operations once those stations exist.
#include "level/carrying/IReservable.h"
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

// The play pen, where checked-out pets wait for their owners.
class IPetPickUp {
public:
    virtual ~IPetPickUp() = default;
    // Where served pets are put for their owners.
    virtual IObjectContainer* PickUpContainer() = 0;
    // Takes the pets that came without a carried container of their own.
    virtual IObjectContainer* CleanUpContainer() = 0;
};

// Where a checked-in pet is left.
class IPetDropOff {
public:
    virtual ~IPetDropOff() = default;
    // Some active slot has neither an object nor a reservation.
    virtual bool HasAvailableSlot() const = 0;
    // The first slot that can take the object by itself, or nullptr.
    virtual IReservable* GetContainerForDropOff(ICarriableObject* storedObject) = 0;
    virtual bool IsPetTypeAllowed(const Pets::PetType* petType) const = 0;
};

}  // namespace Voredude::Gameplay::Workstations
