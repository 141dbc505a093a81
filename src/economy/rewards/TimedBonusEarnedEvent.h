#pragma once
// A timed-bonus reward was given (and its bonus started or extended): the map shows it.
#include "core/KVEvent.h"

namespace Voredude::TimedBonus {
class ITimedBonusService;
}

namespace Voredude::Idle::Rewards {

class TimedBonusReward;

class TimedBonusEarnedEvent : public PetShopEvent {
public:
    TimedBonusEarnedEvent(TimedBonusReward* reward, TimedBonus::ITimedBonusService* service)
        : _reward(reward), _service(service) {}
    TimedBonusReward* Reward() const { return _reward; }
    TimedBonus::ITimedBonusService* Service() const { return _service; }

private:
    TimedBonusReward* _reward;
    TimedBonus::ITimedBonusService* _service;
};

}  // namespace Voredude::Idle::Rewards
