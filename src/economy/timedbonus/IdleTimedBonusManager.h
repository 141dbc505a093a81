#pragma once
// The map's part of the timed bonuses: when the map is set up, the bonuses that were running
// before the game was closed are announced again (the boosters become free, the lives
// infinite), through the timed-bonus service in GameServices.
namespace Voredude::Idle::TimedBonus {

class IdleTimedBonusManager {
public:
    // Does nothing while no timed-bonus service is registered.
    void Setup();
};

}  // namespace Voredude::Idle::TimedBonus
