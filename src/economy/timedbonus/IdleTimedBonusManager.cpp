/*
 * Passes the map's setup on to the timed-bonus service, which it looks up afresh on each call.
 */
#include "economy/timedbonus/IdleTimedBonusManager.h"

#include "core/GameServices.h"
#include "economy/timedbonus/ITimedBonusService.h"

namespace Voredude::Idle::TimedBonus {

void IdleTimedBonusManager::Setup() {
    if (auto* service = ServiceLocator::GameServices::GetService<Voredude::TimedBonus::ITimedBonusService>())
        service->LoadTimedBonuses();
}

}  // namespace Voredude::Idle::TimedBonus
