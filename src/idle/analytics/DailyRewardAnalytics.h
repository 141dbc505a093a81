#pragma once
// Claims of the daily login bonus: the bonus day, the days left before the streak resets and the
// time of day (UTC). Made and registered with the analytics hub by the daily login bonus
// manager's set-up; lives as long as the manager.
#include <string>

#include "engine/core/Signal.h"
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Idle::DailyLoginBonus {
class DailyLoginReward;
class IDailyLoginBonusProvider;
}  // namespace Voredude::Idle::DailyLoginBonus

namespace Voredude::Idle::Analytics {

class DailyRewardAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    static constexpr const char* DailyLoginRewardEvent = "daily_login_reward";

    explicit DailyRewardAnalytics(DailyLoginBonus::IDailyLoginBonusProvider* dailyProvider);
    ~DailyRewardAnalytics() override = default;

    // The time of day in the long time form, "HH:mm:ss".
    static std::string TimeOfDayText(int hour, int minute, int second);

private:
    void OnBonusClaimed(DailyLoginBonus::DailyLoginReward& reward, int daysToReset);

    DailyLoginBonus::IDailyLoginBonusProvider* _dailyProvider;
    engine::ScopedConnection _claimed;
};

}  // namespace Voredude::Idle::Analytics
