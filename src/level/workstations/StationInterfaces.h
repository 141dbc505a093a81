#pragma once
// The contracts between the desks, the shop counter and their clients and tasks. The desks and
// the counter implement the station side; the client's service states implement the client
// side (ICanCheckIn, ICanCheckOut, IDeskClient).
#include "level/carrying/IReservable.h"
#include "level/pets/PetSpawnSpec.h"
#include "level/workstations/WorkstationTypes.h"

namespace Voredude::Gameplay::Workstations {

// A client's checking-in state, as the desk serves it.
class ICanCheckIn {
public:
    virtual ~ICanCheckIn() = default;
    // The client's pet and what the client carries it in.
    virtual Pets::PetSpawnSpec PetSpec() const = 0;
    // The pet container the client carries, or nullptr when its pet comes without one.
    virtual ICarriableObject* CarriedPetContainer() const = 0;
    // A receptionist has begun the check-in: the client's patience stops draining.
    virtual void HandleCheckInStarted() = 0;
    // The check-in is done: the client takes its pet to the container reserved for it.
    virtual void HandleCheckInFinished(IReservable* dropOffContainer) = 0;
};

// A client's checking-out state, as the desk serves it.
class ICanCheckOut {
public:
    virtual ~ICanCheckOut() = default;
    virtual Pets::PetSpawnSpec PetSpec() const = 0;
    // A receptionist has begun the check-out: the client's patience stops draining.
    virtual void HandleCheckoutStarted() = 0;
    // The check-out is done: the client pays with the multiplier and picks its pet up.
    virtual void HandleCheckOutFinished(float smilePayMultiplier) = 0;
    // The client, at the head of the line, has asked the desk to check it out.
    virtual bool HasBegunCheckingOut() const = 0;
};

class IPetDropOff;

// What a desk asks of the members of its queue. The client implements it beside ICanQueue
// (the desk finds it with a dynamic_cast on the queue member): IsCheckingOut is true while the
// client's current state is its checking-out state. A member without it counts as checking in.
class IDeskClient {
public:
    virtual ~IDeskClient() = default;
    virtual bool IsCheckingOut() const = 0;
};

class ICheckInStation {
public:
    virtual ~ICheckInStation() = default;
    // A check-in (or, at a combined desk, a check-out) is being served.
    virtual bool HasClient() const = 0;
    // The drop-off point chosen for the client checking in, or nullptr.
    virtual IPetDropOff* CurrentDropOff() const = 0;
    // The client's check-in being served, or nullptr.
    virtual ICanCheckIn* CurrentCheckIn() const = 0;
    // Called by the client's checking-in state once it heads the line.
    virtual void BeginCheckIn(ICanCheckIn* checkingIn) = 0;
};

class ICheckOutStation {
public:
    virtual ~ICheckOutStation() = default;
    virtual bool HasClient() const = 0;
    // Called by the client's checking-out state once it heads the line.
    virtual void BeginCheckOut(ICanCheckOut* client) = 0;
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
