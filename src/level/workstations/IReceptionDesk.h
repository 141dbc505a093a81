#pragma once
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Workstations {

// The set-up object of the level's combined reception desk, as the workstation manager sees
// it: set up once with the stations, then handed out as the check-in and check-out station.
class IReceptionDesk {
public:
    virtual ~IReceptionDesk() = default;
    virtual void Setup() = 0;
    virtual ICheckInStation* CheckIn() = 0;
    virtual ICheckOutStation* CheckOut() = 0;
};

}  // namespace Voredude::Gameplay::Workstations
