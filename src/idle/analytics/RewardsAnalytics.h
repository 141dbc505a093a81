#pragma once
// The boosters a level's gift brings: when an opened gift gives fragments to a booster that had
// none, "PreGame_booster_earned" or "inGame_booster_earned" names it. Made and registered with
// the analytics hub by the reward manager while it is set up.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
}

namespace Voredude::Idle::Analytics {

class RewardsAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    static constexpr const char* PreGameEarnedEvent = "PreGame_booster_earned";
    static constexpr const char* InGameEarnedEvent = "inGame_booster_earned";

    RewardsAnalytics();
    ~RewardsAnalytics() override;

private:
    void HandleGiftEarned(Rewards::GiftEarnedEvent* e);
    void HandleGiftClaimed(const Rewards::GiftEarnedEvent& gift);

    IEventManager* _bus = nullptr;
    // The claim announcements listened to; they end with their gift or with this object.
    std::vector<engine::ScopedConnection> _claims;
};

}  // namespace Voredude::Idle::Analytics
