#pragma once
// The timed-bonus service, registered in GameServices while its scene object lives.
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::TimedBonus {

class TimedBonusData;

class ITimedBonusService {
public:
    virtual ~ITimedBonusService() = default;
    // Starts the bonus for that many minutes, or extends it while it runs.
    virtual void ActivateTimedBonus(TimedBonusData* bonusData, float durationInMinutes) = 0;
    // Zero when it does not run; may be slightly negative between its expiry and the next frame.
    virtual engine::TimeSpan GetBonusRemainingTime(const TimedBonusData* bonusData) const = 0;
    // The configured bonus of that id, or none.
    virtual TimedBonusData* GetTimedBonusFromID(const std::string& id) const = 0;
    // Announces every saved bonus as running, so that listeners learn of bonuses that ran
    // before a restart.
    virtual void LoadTimedBonuses() = 0;
};

}  // namespace Voredude::TimedBonus
