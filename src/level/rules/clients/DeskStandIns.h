#pragma once
// Stand-ins for the check-in and check-out desks' client contract, until the desks publish
// it beside their station interfaces. A desk that implements these next to its
// ICheckInStation / ICheckOutStation serves clients; one that does not is asked nothing.
// Named after the desks' own operations so that the switch to the published contract is a
// rename.
#include "level/carrying/IReservable.h"
#include "level/pets/PetSpawnSpec.h"

namespace Voredude::Gameplay::Clients::StandIns {

// A client being checked in.
class ICheckInClient {
public:
    virtual ~ICheckInClient() = default;
    virtual Pets::PetSpawnSpec PetSpec() const = 0;
    // The desk's task began: the client stops losing patience.
    virtual void HandleCheckInStarted() = 0;
    // The desk reserved the container the pet goes to.
    virtual void HandleCheckInFinished(IReservable* container) = 0;
};

// A client being checked out.
class ICheckOutClient {
public:
    virtual ~ICheckOutClient() = default;
    virtual Pets::PetSpawnSpec PetSpec() const = 0;
    virtual bool HasBegunCheckingOut() const = 0;
    virtual void HandleCheckoutStarted() = 0;
    virtual void HandleCheckOutFinished(float smilePayMultiplier) = 0;
};

// What the client asks of the desks (on the same object as the station interface).
class ICheckInDesk {
public:
    virtual ~ICheckInDesk() = default;
    virtual void BeginCheckIn(ICheckInClient* client) = 0;
};

class ICheckOutDesk {
public:
    virtual ~ICheckOutDesk() = default;
    virtual void BeginCheckOut(ICheckOutClient* client) = 0;
};

}  // namespace Voredude::Gameplay::Clients::StandIns
