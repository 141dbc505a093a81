/*
 * Turns each claim announced by the login bonus provider into one analytics event. The constructor
 * makes the connection and a member holds it, so listening ends with the object.
 */
#include "idle/analytics/DailyRewardAnalytics.h"

#include <cstdio>

#include "economy/dailybonus/DailyLoginBonusManager.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

namespace Voredude::Idle::Analytics {

using ZizivodiVuruv::AnalyticsParameter;

DailyRewardAnalytics::DailyRewardAnalytics(DailyLoginBonus::IDailyLoginBonusProvider* dailyProvider)
    : _dailyProvider(dailyProvider) {
    // With a null provider nothing is connected and no event is sent.
    if (_dailyProvider)
        _claimed = _dailyProvider->OnBonusClaimed().Connect(
            [this](DailyLoginBonus::DailyLoginReward& reward, int daysToReset) {
                OnBonusClaimed(reward, daysToReset);
            });
}

std::string DailyRewardAnalytics::TimeOfDayText(int hour, int minute, int second) {
    // Clock values need eight characters and a terminator; 9, 5 and 7 become 09:05:07.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

void DailyRewardAnalytics::OnBonusClaimed(DailyLoginBonus::DailyLoginReward&, int daysToReset) {
    // Told before the claimed day is saved: the day is the one the previous claim saved.
    const int day = _dailyProvider ? _dailyProvider->CurrentDayBonus() : 0;
    // Read once, so that hour, minute and second belong to the same moment.
    const auto now = engine::Clock::Current().UtcNow();
    EventInvoke(DailyLoginRewardEvent,
                {AnalyticsParameter("reward_day", day), AnalyticsParameter("days_until_reset", daysToReset),
                 AnalyticsParameter("utc_time", TimeOfDayText(now.Hour(), now.Minute(), now.Second()))});
}

}  // namespace Voredude::Idle::Analytics
