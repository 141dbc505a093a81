#pragma once
// Boosters a screen has just given, to fly to the map's HUD: the gift screen raises it when the
// player collects a gift that held whole boosters (or fragments completing one).
#include <vector>

#include "core/KVEvent.h"

namespace Voredude::Boosters {
class Booster;
}

namespace Voredude::Idle::Events {

class AnimatedBoosterEarnedEvent : public PetShopEvent {
public:
    explicit AnimatedBoosterEarnedEvent(std::vector<Boosters::Booster*> earnedBoosters)
        : EarnedBoosters(std::move(earnedBoosters)) {}
    // In the order they were laid out, each booster once.
    std::vector<Boosters::Booster*> EarnedBoosters;
};

}  // namespace Voredude::Idle::Events
